#include "app/shell/window_shell.h"

#include <gtk/gtk.h>
#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "app/host/paths.h"
#include "app/host/spawn.h"
#include "app/host/config.h"
#include "app/ipc/args.h"
#include "app/shell/bootstrap_script.h"
#include "app/shell/dialogs.h"
#include "app/shell/file_drops.h"
#include "app/shell/graphics.h"
#include "app/shell/installed_fonts.h"
#include "app/shell/menu_bar.h"
#include "app/shell/page_ended.h"
#include "app/shell/page_facilities.h"
#include "app/shell/page_permissions.h"
#include "app/shell/push_frames.h"
#include "app/shell/push_queue.h"
#include "app/shell/uri_opener.h"
#include "app/shell/window_icon.h"
#include "core/files.h"
#include "core/log.h"

namespace quorvane::shell {

namespace {

using nlohmann::json;

// G_CALLBACK for lambdas whose bodies hold commas.
#define QV_CB(...) G_CALLBACK((__VA_ARGS__))

// The page's one-way acknowledgements of parsed terminal output.
constexpr const char* ack_handler_name = "quorvaneAck";

// Runs `fn` on the main loop's thread, or at once when already there.
template<typename F>
void on_main(F&& fn)
{
    auto* boxed = new std::function<void()>(std::forward<F>(fn));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

std::string random_token()
{
    unsigned char bytes[24];
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) {
        for (auto& b : bytes)
            b = static_cast<unsigned char>(g_random_int());
    }
    if (fd >= 0)
        ::close(fd);
    std::string out;
    for (unsigned char b : bytes)
        out += fmt::format("{:02x}", b);
    return out;
}

std::string base64(std::string_view bytes)
{
    gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out(text);
    g_free(text);
    return out;
}

class ShellImpl;

// A reply travels back through WebKit's script message reply, which may only be used on the main
// thread; the page's JSON context is kept alive with it to build the reply value.
class PageResponder final : public Responder {
public:
    PageResponder(WebKitScriptMessageReply* reply, JSCContext* context)
        : m_reply(webkit_script_message_reply_ref(reply))
        , m_context(JSC_CONTEXT(g_object_ref(context)))
    {
    }

    ~PageResponder() override
    {
        if (!m_done.exchange(true))
            send(json { { "ok", false }, { "error", "the command gave no reply" } }.dump());
    }

    void resolve(const json& value) override
    {
        if (!m_done.exchange(true))
            send(json { { "ok", true }, { "value", value } }.dump(-1, ' ', false, json::error_handler_t::replace));
    }

    void resolve_bytes(std::string bytes) override
    {
        if (!m_done.exchange(true))
            send(json { { "ok", true }, { "bytes", base64(bytes) } }.dump());
    }

    void reject(const json& error) override
    {
        if (!m_done.exchange(true))
            send(json { { "ok", false }, { "error", error } }.dump(-1, ' ', false, json::error_handler_t::replace));
    }

private:
    void send(std::string envelope)
    {
        WebKitScriptMessageReply* reply = std::exchange(m_reply, nullptr);
        JSCContext* context = std::exchange(m_context, nullptr);
        on_main([reply, context, envelope = std::move(envelope)] {
            JSCValue* value = jsc_value_new_from_json(context, envelope.c_str());
            webkit_script_message_reply_return_value(reply, value);
            g_object_unref(value);
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    std::atomic<bool> m_done { false };
    WebKitScriptMessageReply* m_reply;
    JSCContext* m_context;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif

// A switch GTK or WebKit reads from the environment at one moment of the start-up, set for that
// moment only, so the programs started later never inherit it; a user's own setting stands.
class StartupSwitch {
public:
    StartupSwitch(const char* name, const char* value) : m_name(name), m_ours(std::getenv(name) == nullptr)
    {
        if (m_ours)
            ::setenv(name, value, 0);
    }
    ~StartupSwitch()
    {
        if (m_ours)
            ::unsetenv(m_name);
    }
    StartupSwitch(const StartupSwitch&) = delete;
    StartupSwitch& operator=(const StartupSwitch&) = delete;

private:
    const char* m_name;
    bool m_ours;
};

class ShellImpl final : public WindowShell {
public:
    ShellImpl(ShellConfig config, ShellCallbacks callbacks, int argc, char** argv)
        : m_config(std::move(config))
        , m_callbacks(std::move(callbacks))
        , m_token(random_token())
        , m_main_thread(std::this_thread::get_id())
    {
        for (int i = 0; i < argc; ++i)
            m_argv.emplace_back(argv[i]);
    }

    int run() override
    {
        // Where X offers no direct rendering, GL there can only rasterise on the processor, and
        // GTK starts without GL: its check of visuals for GL starts the GL driver (about 50 ms
        // under llvmpipe) for a window that draws with none.
        auto x_server = std::make_unique<XServerProbe>();
        const bool software_display = x_server->renders_in_software();
        std::optional<StartupSwitch> gtk_without_gl;
        if (software_display)
            gtk_without_gl.emplace("GDK_GL", "disable");
        // The page's first files are decompressed, and fontconfig answers for its bootstrap, beside
        // GTK's and WebKit's start.
        if (m_config.assets) {
            m_first_load = std::async(std::launch::async, [assets = m_config.assets] { return first_load(*assets); });
            if (auto families = page_font_families(*m_config.assets))
                m_installed_fonts = std::async(
                    std::launch::async, [families = std::move(*families)] { return installed_families(families); });
        }
        // GTK's accessibility bridge forks as it starts where no session bus runs (D-Bus's
        // autolaunch), and its child frees memory: under AddressSanitizer a child forked while
        // another thread allocates spins for ever on the allocator's lock, so these finish first.
        if (address_sanitizer)
            wait_for_page_threads();
        // Without a display GTK would end the process with only its own line; say which program
        // failed and why, as for any other failure to build the application.
        if (!gtk_init_check(nullptr, nullptr)) {
            const char* name = gdk_get_display_arg_name();
            if (name == nullptr)
                name = g_getenv("WAYLAND_DISPLAY") ? g_getenv("WAYLAND_DISPLAY") : g_getenv("DISPLAY");
            if (name != nullptr && *name != '\0')
                log::warn(
                    log::From::quorvane, "failed to build the Quorvane application: cannot open display {}", name);
            else
                log::warn(log::From::quorvane,
                    "failed to build the Quorvane application: no display to open "
                    "(neither DISPLAY nor WAYLAND_DISPLAY is set)");
            wait_for_page_threads();
            return 1;
        }
        wait_for_page_threads();
        gtk_without_gl.reset();
        x_server.reset();
        // A software rasteriser draws the page's layers slower than plain painting does, and
        // WebGL slower than the terminal's own renderer.
        m_software_graphics = software_display || is_software_renderer(gl_renderer());
        {
            // Made, WebKit's context checks whether the web process can hand its frames over in
            // GPU buffers: a start of EGL of its own (about 40 ms under llvmpipe) for a path a
            // page drawn without compositing never takes.
            std::optional<StartupSwitch> no_gpu_buffers;
            if (m_software_graphics)
                no_gpu_buffers.emplace("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
            create_context();
        }
        // The start-up sequence (databases, settings, managed states) needs neither GTK nor the
        // page: it runs beside the window's and WebKit's start, and the window waits for it before
        // its main loop takes any message of the page.
        if (m_callbacks.setup)
            m_setup = std::async(std::launch::async, [this] { return m_callbacks.setup(*this); });
        // The web process starts with the page's load: it starts and loads while the application
        // registers and the window is built around the view.
        create_view();
        m_app = gtk_application_new(m_config.application_id.c_str(), G_APPLICATION_NON_UNIQUE);
        g_signal_connect(m_app, "activate",
            QV_CB(+[](GApplication*, gpointer self) { static_cast<ShellImpl*>(self)->ready(); }), this);
        // A session manager, systemd or kill sends one signal and then SIGKILL: there is no one to
        // answer the quit question, so the signal is the user's confirmed quit.
        for (int sig : { SIGTERM, SIGINT, SIGHUP }) {
            g_unix_signal_add(
                sig,
                +[](gpointer self) -> gboolean {
                    static_cast<ShellImpl*>(self)->exit_request(0);
                    return G_SOURCE_CONTINUE;
                },
                this);
        }
        // Our own options are read by the entry; GApplication would refuse them.
        char* args[] = { m_argv.empty() ? const_cast<char*>("quorvane") : m_argv[0].data(), nullptr };
        g_application_run(G_APPLICATION(m_app), 1, args);
        // Ended before the window opened: the sequence still finishes before the exit's own steps.
        if (m_setup.valid())
            m_setup.wait();
        // The window is gone: later pushes have no page to go to.
        m_pushes.close();

        RunEvent exit_event { RunEventKind::exit, std::nullopt };
        if (m_callbacks.run_event)
            m_callbacks.run_event(*this, exit_event);
        make_webview_storage_private();
        if (m_restart_on_exit.load())
            spawn_self();
        return m_restart_on_exit.load() ? 0 : m_exit_code;
    }

    // Platform ----------------------------------------------------------------------------

    bool on_main_thread() const override { return std::this_thread::get_id() == m_main_thread; }

    void emit(std::string_view event, std::string_view payload_json) override
    {
        push(fmt::format("[\"e\",{},{}]", json(event).dump(), payload_json), false);
    }

    void emit_json(std::string_view event, const json& payload)
    {
        emit(event, payload.dump(-1, ' ', false, json::error_handler_t::replace));
    }

    void send_channel_json(std::uint64_t channel, std::string_view json_text) override
    {
        push(fmt::format("[\"c\",{},\"j\",{}]", channel, json_text), true);
    }

    void send_channel_bytes(std::uint64_t channel, std::span<const std::uint8_t> bytes) override
    {
        push_bytes(channel, { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
    }

    void exit(int code) override
    {
        on_main([this, code] { exit_request(code); });
    }

    void set_restart_on_exit() override { m_restart_on_exit = true; }

    [[noreturn]] void restart() override
    {
        spawn_self();
        end_process(0);
    }

    [[noreturn]] void end_process(int status) override
    {
        std::fflush(nullptr);
        std::_Exit(status);
    }

    std::optional<std::filesystem::path> open_file(const host::FileDialogOptions& o) override
    {
        auto paths = dialog(GTK_FILE_CHOOSER_ACTION_OPEN, o, false);
        if (paths.empty())
            return std::nullopt;
        return paths.front();
    }

    std::vector<std::filesystem::path> open_files(const host::FileDialogOptions& o) override
    {
        return dialog(GTK_FILE_CHOOSER_ACTION_OPEN, o, true);
    }

    std::optional<std::filesystem::path> save_file(const host::FileDialogOptions& o) override
    {
        auto paths = dialog(GTK_FILE_CHOOSER_ACTION_SAVE, o, false);
        if (paths.empty())
            return std::nullopt;
        return paths.front();
    }

    bool open_uri(const std::string& uri, std::string& error) override { return open_with_default_handler(uri, error); }

    bool can_ask_password() override
    {
        return m_window != nullptr || (m_config.automation && m_config.automation_password_answer);
    }

    std::optional<host::Secret> ask_password(std::string_view reason, host::PasswordPrompt prompt) override
    {
        if (m_config.automation && m_config.automation_password_answer) {
            if (m_config.automation_password_answer->empty())
                return std::nullopt;
            return host::Secret(*m_config.automation_password_answer);
        }
        if (on_main_thread())
            return run_password_dialog(parent_window(), reason, prompt);
        std::promise<std::optional<host::Secret>> answer;
        auto future = answer.get_future();
        on_main([&] { answer.set_value(run_password_dialog(parent_window(), reason, prompt)); });
        return future.get();
    }

    void request_attention() override
    {
        on_main([this] {
            if (m_window && !gtk_window_is_active(GTK_WINDOW(m_window)))
                gtk_window_set_urgency_hint(GTK_WINDOW(m_window), TRUE);
        });
    }

    host::CaptureChange set_capture_protected(bool on, std::string& error) override
    {
        auto change = [this, on, &error] {
            if (!m_window)
                return host::CaptureChange::no_window;
            if (!on)
                return host::CaptureChange::done;
            // X11 and Wayland give any client the window's pixels; claiming protection that does
            // not exist would be worse than refusing it.
            error = "not available on this platform";
            return host::CaptureChange::failed;
        };
        if (on_main_thread())
            return change();
        std::promise<host::CaptureChange> answer;
        auto future = answer.get_future();
        on_main([&] { answer.set_value(change()); });
        return future.get();
    }

private:
    // Start-up -----------------------------------------------------------------------------

    void ready()
    {
        if (m_window) {
            gtk_window_present(GTK_WINDOW(m_window));
            return;
        }
        create_window();
        if (m_setup.valid()) {
            if (auto error = m_setup.get()) {
                log::warn(log::From::quorvane, "failed to set up the application: {}", *error);
                std::fflush(nullptr);
                std::_Exit(1);
            }
        }
        m_setup_done = true;
        RunEvent event { RunEventKind::ready, std::nullopt };
        if (m_callbacks.run_event)
            m_callbacks.run_event(*this, event);
    }

    // The webview's own processes make its storage files with their own modes (0644); they are
    // brought to the data folder's rule when the window opens and when the program ends.
    void make_webview_storage_private() const
    {
        files::make_private_tree(m_config.data_dir / "webview");
        files::make_private_tree(m_config.data_dir / "webview-cache");
    }

    // The switches change only while no other thread of ours runs: these two are done long
    // before GTK is, and the start-up sequence's thread begins after them.
    void wait_for_page_threads()
    {
        if (m_installed_fonts.valid())
            m_installed_fonts.wait();
        if (m_first_load.valid())
            m_first_load.wait();
    }

    void create_context()
    {
        // The webview keeps its local storage inside the program's data folder, which holds
        // private data and is therefore only the user's.
        // A failure here is reported by the start-up sequence, which creates it the same way.
        (void)host::create_data_dir(m_config.data_dir);
        auto web_dir = (m_config.data_dir / "webview").string();
        auto cache_dir = (m_config.data_dir / "webview-cache").string();
        (void)files::create_private_folders(web_dir);
        (void)files::create_private_folders(cache_dir);
        make_webview_storage_private();
        WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
            "base-data-directory", web_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
        m_context = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
        // The page extension hands pushes to the page as bytes; the web process loads it from
        // the program's own folder.
        auto extension_dir = (host::current_executable().parent_path().parent_path() / "lib" / "quorvane").string();
        webkit_web_context_set_web_extensions_directory(m_context, extension_dir.c_str());

        WebKitSecurityManager* security = webkit_web_context_get_security_manager(m_context);
        webkit_security_manager_register_uri_scheme_as_secure(security, "quorvane");
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "quorvane");
        webkit_web_context_register_uri_scheme(
            m_context, "quorvane",
            +[](WebKitURISchemeRequest* request, gpointer self) { static_cast<ShellImpl*>(self)->serve(request); },
            this, nullptr);

        if (m_config.automation) {
            webkit_web_context_set_automation_allowed(m_context, TRUE);
            g_signal_connect(m_context, "automation-started",
                QV_CB(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                    WebKitApplicationInfo* info = webkit_application_info_new();
                    webkit_application_info_set_name(info, "Quorvane");
                    webkit_automation_session_set_application_info(session, info);
                    webkit_application_info_unref(info);
                    g_signal_connect(session, "create-web-view",
                        QV_CB(+[](WebKitAutomationSession*, gpointer self) -> WebKitWebView* {
                            return static_cast<ShellImpl*>(self)->m_view;
                        }),
                        self);
                }),
                this);
        }
    }

    void create_view()
    {
        m_content = webkit_user_content_manager_new();
        const char* allow[] = { "quorvane://app/*", nullptr };
        std::optional<std::vector<std::string>> fonts;
        if (m_installed_fonts.valid())
            fonts = m_installed_fonts.get();
        std::string script = bootstrap_script(m_token, m_software_graphics, fonts);
        WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
        webkit_user_content_manager_add_script(m_content, user_script);
        webkit_user_script_unref(user_script);
        webkit_user_content_manager_register_script_message_handler_with_reply(m_content, "quorvane", nullptr);
        g_signal_connect(m_content, "script-message-with-reply-received::quorvane",
            QV_CB(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                       gpointer self) -> gboolean {
                static_cast<ShellImpl*>(self)->message(value, reply);
                return TRUE;
            }),
            this);

        // Acknowledgements of parsed terminal output go one way, without a reply, so a stream
        // costs the page no promise per acknowledgement.
        webkit_user_content_manager_register_script_message_handler(m_content, ack_handler_name);
        const std::string ack_signal = fmt::format("script-message-received::{}", ack_handler_name);
        g_signal_connect(m_content, ack_signal.c_str(),
            QV_CB(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
                static_cast<ShellImpl*>(self)->acknowledgement(webkit_javascript_result_get_js_value(result));
            }),
            this);

        m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context, "user-content-manager",
            m_content, "is-controlled-by-automation", m_config.automation ? TRUE : FALSE, nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(m_view);
        webkit_settings_set_enable_developer_extras(settings, m_config.developer_tools);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, m_config.developer_tools);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
        if (m_software_graphics)
            webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

        g_signal_connect(m_view, "load-changed", QV_CB(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
            auto* shell = static_cast<ShellImpl*>(self);
            if (event == WEBKIT_LOAD_STARTED) {
                shell->m_pushes.drop_channel_messages();
                if (shell->m_menu)
                    shell->m_menu->page_changed();
                if (shell->m_callbacks.page_load)
                    shell->m_callbacks.page_load(*shell, true);
            } else if (event == WEBKIT_LOAD_FINISHED && shell->m_callbacks.page_load)
                shell->m_callbacks.page_load(*shell, false);
        }),
            this);
        g_signal_connect(m_view, "web-process-terminated",
            QV_CB(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                static_cast<ShellImpl*>(self)->page_ended(reason);
            }),
            this);
        g_signal_connect(m_view, "decide-policy",
            QV_CB(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer) -> gboolean { return decide_policy(decision, type); }),
            this);
        g_signal_connect(m_view, "create", QV_CB(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
            return nullptr; // the program has one window
        }),
            this);
        // A close asked for by the page or by WebDriver is a close of the window, so it goes
        // through the quit gate like the title bar's close button.
        g_signal_connect(m_view, "close", QV_CB(+[](WebKitWebView*, gpointer self) {
            auto* shell = static_cast<ShellImpl*>(self);
            if (shell->m_window)
                gtk_window_close(GTK_WINDOW(shell->m_window));
        }),
            this);
        m_drops.connect(m_view, [this](std::string_view event, const json& payload) { emit_json(event, payload); });
        webkit_web_view_load_uri(m_view, "quorvane://app/index.html");
    }

    void create_window()
    {
        m_window = gtk_application_window_new(m_app);
        gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(m_window), FALSE);
        m_menu = std::make_unique<MenuBar>(
            MenuBar::Options { m_window, m_view, std::string(host::product_name), std::string(host::version),
                m_config.automation, [this](std::uint64_t ch, const std::string& text) { send_channel_json(ch, text); },
                [this] { exit_request(std::nullopt); } });
        // The sizes are the page's: the menu bar comes on top of them.
        int bar_height = 0;
        gtk_widget_get_preferred_height(m_menu->widget(), nullptr, &bar_height);
        gtk_window_set_title(GTK_WINDOW(m_window), m_config.window.title.c_str());
        GdkPixbuf* icon = gdk_pixbuf_new_from_data(window_icon_rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
            window_icon_size, window_icon_size, window_icon_size * 4, nullptr, nullptr);
        gtk_window_set_icon(GTK_WINDOW(m_window), icon);
        g_object_unref(icon);
        gtk_window_set_default_size(GTK_WINDOW(m_window), m_config.window.width, m_config.window.height + bar_height);
        GdkGeometry hints {};
        hints.min_width = m_config.window.min_width;
        hints.min_height = m_config.window.min_height + bar_height;
        gtk_window_set_geometry_hints(GTK_WINDOW(m_window), nullptr, &hints, GDK_HINT_MIN_SIZE);
        gtk_window_set_position(GTK_WINDOW(m_window), GTK_WIN_POS_CENTER);
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_box_pack_start(GTK_BOX(box), m_menu->widget(), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(m_view), TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(m_window), box);
        g_signal_connect(m_window, "delete-event", QV_CB(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
            return static_cast<ShellImpl*>(self)->close_request() ? FALSE : TRUE;
        }),
            this);
        g_signal_connect(m_window, "focus-in-event", QV_CB(+[](GtkWidget* w, GdkEvent*, gpointer) -> gboolean {
            gtk_window_set_urgency_hint(GTK_WINDOW(w), FALSE);
            return FALSE;
        }),
            this);
        g_signal_connect(m_window, "destroy", QV_CB(+[](GtkWidget*, gpointer self) {
            auto* shell = static_cast<ShellImpl*>(self);
            shell->m_window = nullptr;
            shell->m_view = nullptr;
            // The last window has closed: that is an exit request without a code.
            shell->exit_request(std::nullopt);
        }),
            this);
        // Keep the application alive while the gate is still deciding after a close.
        g_application_hold(G_APPLICATION(m_app));

        if (m_config.automation && m_config.automation_trace)
            trace_keys_and_draws(*m_config.automation_trace);
        gtk_widget_show_all(m_window);
    }

    void trace_keys_and_draws(const std::filesystem::path& file)
    {
        m_trace = std::fopen(file.c_str(), "a");
        if (!m_trace)
            return;
        // Line-buffered: the bench reads the file while the program runs.
        std::setvbuf(m_trace, nullptr, _IOLBF, 0);
        g_signal_connect(m_window, "key-press-event", QV_CB(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
            std::fprintf(
                static_cast<ShellImpl*>(self)->m_trace, "key %lld\n", static_cast<long long>(g_get_real_time()));
            return FALSE;
        }),
            this);
        g_signal_connect_after(m_view, "draw", QV_CB(+[](GtkWidget*, cairo_t*, gpointer self) -> gboolean {
            std::fprintf(
                static_cast<ShellImpl*>(self)->m_trace, "draw %lld\n", static_cast<long long>(g_get_real_time()));
            return FALSE;
        }),
            this);
    }

    // Navigation stays on the program's own origin; every other load and every new window is
    // refused, so no foreign page ever gets the command bridge.
    static gboolean decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
    {
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
            return FALSE;
        auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (is_own_page(uri ? uri : ""))
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static bool is_own_page(std::string_view uri)
    {
        return uri == page_origin
            || (uri.starts_with(page_origin) && uri.size() > page_origin.size() && uri[page_origin.size()] == '/');
    }

    // Assets -------------------------------------------------------------------------------

    // The first load's files come decompressed; each is handed out once, and a later load (a
    // reload) decompresses afresh.
    std::optional<std::string> prepared(const Asset& asset)
    {
        if (m_first_load.valid())
            m_prepared = m_first_load.get();
        auto it = std::ranges::find(m_prepared, &asset, &std::pair<const Asset*, std::string>::first);
        if (it == m_prepared.end())
            return std::nullopt;
        auto bytes = std::move(it->second);
        m_prepared.erase(it);
        return bytes;
    }

    void serve(WebKitURISchemeRequest* request)
    {
        const char* uri = webkit_uri_scheme_request_get_uri(request);
        const Asset* asset = nullptr;
        if (m_config.assets && is_own_page(uri ? uri : ""))
            asset = resolve_asset(*m_config.assets, webkit_uri_scheme_request_get_path(request));
        std::optional<std::string> bytes;
        if (asset)
            bytes = prepared(*asset);
        if (asset && !bytes)
            bytes = decompress(*asset);
        if (!bytes) {
            GError* err = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
            webkit_uri_scheme_request_finish_error(request, err);
            g_error_free(err);
            return;
        }
        auto* owned = new std::string(std::move(*bytes));
        GBytes* body = g_bytes_new_with_free_func(
            owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
        GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
        WebKitURISchemeResponse* response
            = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
        auto type = std::string(content_type_for(asset->key));
        webkit_uri_scheme_response_set_content_type(response, type.c_str());
        webkit_uri_scheme_response_set_status(response, 200, "OK");
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        // WebKit checks a style sheet's type in these headers, not in the response's content
        // type: without the header here every style sheet of the page is refused.
        soup_message_headers_append(headers, "Content-Type", type.c_str());
        soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
        if (asset->key.ends_with(".html")) {
            std::span<const std::string_view> hashes(m_config.assets->hash_sources, m_config.assets->hash_source_count);
            soup_message_headers_append(headers, "Content-Security-Policy", content_security_policy(hashes).c_str());
        }
        webkit_uri_scheme_response_set_http_headers(response, headers);
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
        g_bytes_unref(body);
    }

    // Commands -----------------------------------------------------------------------------

    // Without its web process the window would keep showing its last frame and react to
    // nothing; the page is loaded again, unless it ends again right away.
    void page_ended(WebKitWebProcessTerminationReason reason)
    {
        if (!m_view || m_exiting)
            return;
        const auto why = page_end_reason(reason);
        const bool reload = m_page_ends.reload_after_end(PageEnds::Clock::now());
        log::warn(log::From::quorvane, "the page's web process ended ({}); {}", why,
            reload ? "loading the page again"
                   : "it ended again soon after the last time, so the window shows a reload button");
        if (m_callbacks.page_ended)
            m_callbacks.page_ended(*this, why, reload);
        const std::string page = fmt::format("{}/index.html", page_origin);
        if (reload) {
            webkit_web_view_load_uri(m_view, page.c_str());
            return;
        }
        const std::string html = page_ended_html(page);
        const std::string base = fmt::format("{}/page-ended", page_origin);
        webkit_web_view_load_html(m_view, html.c_str(), base.c_str());
    }

    void message(JSCValue* value, WebKitScriptMessageReply* reply)
    {
        auto responder = std::make_shared<PageResponder>(reply, jsc_value_get_context(value));
        const char* uri = m_view ? webkit_web_view_get_uri(m_view) : nullptr;
        gchar* text = jsc_value_to_json(value, 0);
        // The message is one level above the command's arguments.
        const bool too_deep = text && ipc::json_text_nesting(text) > ipc::max_call_nesting + 1;
        auto parsed = files::parse_json(text && !too_deep ? text : "null");
        g_free(text);
        if (too_deep) {
            responder->reject(
                fmt::format("command refused: its arguments nest more than {} levels deep", ipc::max_call_nesting));
            return;
        }
        // The engine writes a lone surrogate as an escape no JSON parser takes as text.
        if (!parsed) {
            responder->reject("command refused: its arguments are not valid text");
            return;
        }
        json message = std::move(*parsed);
        // Only the bridge script of our own page's top frame knows the token; no other page can
        // be shown (see decide_policy).
        if (!is_own_page(uri ? uri : "") || !message.is_object() || !message.contains("token")
            || message["token"] != m_token || !message.contains("cmd") || !message["cmd"].is_string()) {
            responder->reject("command refused: it did not come from the program's page");
            return;
        }
        PageCall call;
        call.name = message["cmd"].get<std::string>();
        if (auto body = message.find("body"); body != message.end() && body->is_string()) {
            gsize size = 0;
            guchar* raw = g_base64_decode(body->get_ref<const std::string&>().c_str(), &size);
            call.body = std::string(reinterpret_cast<char*>(raw), size);
            g_free(raw);
        } else if (auto args = message.find("args"); args != message.end()) {
            call.args = std::move(*args);
        } else {
            call.args = json::object();
        }
        call.responder = responder;
        if (call.name.starts_with("plugin:")) {
            plugin_command(call, uri ? uri : "");
            return;
        }
        std::string name = call.name;
        bool handled = m_callbacks.invoke && m_callbacks.invoke(*this, std::move(call));
        if (!handled)
            responder->reject(fmt::format("Command {} not found", name));
    }

    // {token, session, count, rate}: the page's terminal has parsed `count` more bytes of the
    // session's output, at `rate` bytes per second when it has measured that. Anything malformed,
    // or not from our page, is dropped; a rate that is not a positive number is left out, so the
    // count still frees the shell.
    void acknowledgement(JSCValue* value)
    {
        const char* uri = m_view ? webkit_web_view_get_uri(m_view) : nullptr;
        if (!m_callbacks.acknowledge || !is_own_page(uri ? uri : "") || !jsc_value_is_object(value))
            return;
        auto property = [value](const char* name) {
            return std::unique_ptr<JSCValue, decltype(&g_object_unref)>(
                jsc_value_object_get_property(value, name), g_object_unref);
        };
        auto text = [](JSCValue* v) {
            gchar* raw = jsc_value_to_string(v);
            std::string out(raw ? raw : "");
            g_free(raw);
            return out;
        };
        auto token = property("token");
        auto session = property("session");
        auto count = property("count");
        if (!jsc_value_is_string(token.get()) || text(token.get()) != m_token || !jsc_value_is_string(session.get())
            || !jsc_value_is_number(count.get()))
            return;
        const double n = jsc_value_to_double(count.get());
        // Whole counts within the exact range of a double.
        if (!(n >= 1 && n <= 9007199254740992.0) || n != static_cast<double>(static_cast<std::uint64_t>(n)))
            return;
        std::optional<double> bytes_per_second;
        if (auto rate = property("rate"); jsc_value_is_number(rate.get())) {
            const double r = jsc_value_to_double(rate.get());
            if (std::isfinite(r) && r > 0)
                bytes_per_second = r;
        }
        auto skipping = property("skipping");
        m_callbacks.acknowledge(*this, text(session.get()), static_cast<std::uint64_t>(n), bytes_per_second,
            jsc_value_is_boolean(skipping.get()) && jsc_value_to_boolean(skipping.get()));
    }

    // The shell's own page-side commands: only those the permission table grants, and only
    // for the program's page in its window; a refusal changes nothing.
    void plugin_command(PageCall& call, std::string_view uri)
    {
        auto& r = *call.responder;
        std::string_view command = std::string_view(call.name).substr(7);
        PageCaller caller { is_own_page(uri), m_config.window.label, m_config.automation };
        if (!page_command_allowed(command, caller)) {
            r.reject(fmt::format("{} not allowed", call.name));
            return;
        }
        if (command.starts_with("menu|") || command.starts_with("resources|")) {
            auto answer = m_menu->call(command, call.args);
            answer ? r.resolve(*answer) : r.reject(answer.error());
            return;
        }
        if (command == "opener|open_url") {
            auto url = call.args.is_object() ? call.args.value("url", json()) : json();
            if (!url.is_string()) {
                r.reject("invalid args `url` for command `open_url`: missing or not a string");
                return;
            }
            auto text = url.get<std::string>();
            if (!url_allowed_for_page(text)) {
                r.reject(fmt::format("not allowed to open url {}", text));
                return;
            }
            std::string error;
            if (open_uri(text, error))
                r.resolve(nullptr);
            else
                r.reject(error);
            return;
        }
        std::optional<FacilityAnswer> answer;
        if (command.starts_with("app|"))
            answer = app_command(command, call.args,
                AppIdentity { std::string(host::product_name), std::string(host::version), m_config.application_id,
                    webkit_version() });
        else if (command.starts_with("path|"))
            answer = path_command(command, call.args, known_folders(m_config.data_dir));
        else if (command.starts_with("event|"))
            answer = event_command(command, call.args);
        else if (command.starts_with("window|") || command.starts_with("webview|"))
            answer = window_query(command, call.args);
        if (!answer) {
            // Granted, but nothing this shell has on this platform (images, the tray).
            r.reject(fmt::format("{} is not available in this window", call.name));
            return;
        }
        *answer ? r.resolve(**answer) : r.reject(answer->error());
    }

    static std::string webkit_version()
    {
        return fmt::format(
            "{}.{}.{}", webkit_get_major_version(), webkit_get_minor_version(), webkit_get_micro_version());
    }

    // The page's listeners are kept by its bridge; emitting delivers to them like a core event.
    std::optional<FacilityAnswer> event_command(std::string_view command, const json& args)
    {
        if (command == "event|listen" || command == "event|unlisten")
            return json(nullptr);
        if (command != "event|emit" && command != "event|emit_to")
            return std::nullopt;
        if (!args.is_object() || !args.contains("event") || !args["event"].is_string())
            return std::unexpected(
                fmt::format("invalid args `event` for command `{}`: missing or not a string", command));
        if (command == "event|emit_to") {
            auto target = args.value("target", json());
            auto label = target.is_object() ? target.value("label", json()) : target;
            // The program has one window: any other target has no listener.
            if (!label.is_string() || label.get<std::string>() != m_config.window.label)
                return json(nullptr);
        }
        emit_json(args["event"].get<std::string>(), args.value("payload", json()));
        return json(nullptr);
    }

    std::optional<FacilityAnswer> window_query(std::string_view command, const json& args)
    {
        if (command == "window|request_user_attention") {
            request_attention();
            return json(nullptr);
        }
        return window_command(
            command, args, WindowFacts { m_window, m_view, m_config.window.label, m_config.developer_tools });
    }

    // Pushes -------------------------------------------------------------------------------

    // `item` is one delivery: ["e", name, payload] or ["c", channel, "j", message].
    void push(std::string item, bool channel)
    {
        if (m_pushes.add(std::move(item), channel ? Push::Kind::channel : Push::Kind::event))
            on_main([this] { flush(); });
    }

    void push_bytes(std::uint64_t channel, std::string_view bytes)
    {
        if (m_pushes.add_bytes(channel, bytes))
            on_main([this] { flush(); });
    }

    // Channels take turns in a batch (take_batch), so a quiet pane's output does not wait behind
    // the backlog of the panes that stream.
    void flush()
    {
        auto batch = m_pushes.take(m_view != nullptr);
        if (batch.pushes.empty())
            return;
        auto* body = new std::string(encode_pushes(batch.pushes));
        GVariant* frames = g_variant_new_from_data(
            G_VARIANT_TYPE_BYTESTRING, body->data(), body->size(), TRUE,
            [](gpointer p) { delete static_cast<std::string*>(p); }, body);
        webkit_web_view_send_message_to_page(
            m_view, webkit_user_message_new(push_message_name, frames), nullptr,
            +[](GObject* view, GAsyncResult* result, gpointer self) {
                GError* error = nullptr;
                WebKitUserMessage* reply
                    = webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
                if (reply)
                    g_object_unref(reply);
                auto* shell = static_cast<ShellImpl*>(self);
                // Unhandled means the page extension is not loaded: nothing reaches the page.
                if (error && g_error_matches(error, WEBKIT_USER_MESSAGE_ERROR, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE)
                    && !std::exchange(shell->m_extension_missing_logged, true))
                    log::warn(log::From::quorvane, "the page extension did not take output: {}", error->message);
                g_clear_error(&error);
                if (shell->m_pushes.delivered())
                    shell->flush();
            },
            this);
        if (batch.flush_again)
            flush();
    }

    // Run events ---------------------------------------------------------------------------

    bool close_request()
    {
        RunEvent event { RunEventKind::close_requested, std::nullopt };
        if (m_callbacks.run_event && m_setup_done)
            m_callbacks.run_event(*this, event);
        return !event.prevented;
    }

    void exit_request(std::optional<int> code)
    {
        if (m_exiting)
            return;
        RunEvent event { RunEventKind::exit_requested, code };
        if (m_callbacks.run_event && m_setup_done)
            m_callbacks.run_event(*this, event);
        if (event.prevented)
            return;
        m_exiting = true;
        m_exit_code = code.value_or(0);
        g_application_release(G_APPLICATION(m_app));
        g_application_quit(G_APPLICATION(m_app));
    }

    void spawn_self() { host::spawn_detached("/proc/self/exe", m_argv); }

    // Dialogs ------------------------------------------------------------------------------

    std::vector<std::filesystem::path> dialog(
        GtkFileChooserAction action, const host::FileDialogOptions& options, bool multiple)
    {
        if (m_config.automation && m_config.automation_dialog_answer)
            return automation_dialog_answer(*m_config.automation_dialog_answer, multiple, options.folder);
        auto run = [&] { return run_file_dialog(parent_window(), action, options, multiple); };
        if (on_main_thread())
            return run();
        std::promise<std::vector<std::filesystem::path>> answer;
        auto future = answer.get_future();
        on_main([&] { answer.set_value(run()); });
        return future.get();
    }

    GtkWindow* parent_window() const { return m_window ? GTK_WINDOW(m_window) : nullptr; }

    ShellConfig m_config;
    ShellCallbacks m_callbacks;
    std::vector<std::string> m_argv;
    std::string m_token;
    std::thread::id m_main_thread;
    std::future<std::vector<std::string>> m_installed_fonts;
    bool m_software_graphics = false;
    std::future<std::vector<std::pair<const Asset*, std::string>>> m_first_load;
    std::vector<std::pair<const Asset*, std::string>> m_prepared;
    std::future<std::optional<std::string>> m_setup;

    GtkApplication* m_app = nullptr;
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    WebKitWebContext* m_context = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    std::unique_ptr<MenuBar> m_menu;
    PageEnds m_page_ends;
    std::FILE* m_trace = nullptr;

    bool m_setup_done = false;
    bool m_exiting = false;
    int m_exit_code = 0;
    std::atomic<bool> m_restart_on_exit { false };

    PushQueue m_pushes;
    bool m_extension_missing_logged = false;

    FileDrops m_drops;
};

} // namespace

std::unique_ptr<WindowShell> create_shell(ShellConfig config, ShellCallbacks callbacks, int argc, char** argv)
{
    return std::make_unique<ShellImpl>(std::move(config), std::move(callbacks), argc, argv);
}

int run_shell(WindowShell& shell)
{
    return shell.run();
}

} // namespace quorvane::shell
