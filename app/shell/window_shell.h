#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/host/platform.h"
#include "app/host/run_events.h"
#include "app/shell/assets.h"

namespace quorvane::shell {

// The one window and what the shell fixes about it.
struct WindowSettings {
    std::string label = "main";
    std::string title = "Quorvane";
    int width = 1200;
    int height = 780;
    int min_width = 720;
    int min_height = 480;
};

struct ShellConfig {
    std::string application_id; // "dev.quorvane.app"
    WindowSettings window;
    std::filesystem::path data_dir; // the webview keeps local storage below it
    const AssetTable* assets = nullptr;
    bool automation = false; // allow WebKitWebDriver to drive the window
    bool developer_tools = false;
    // Answers for file dialogs under automation (paths separated by line feeds; empty means
    // cancelled); none means the real dialog is shown.
    std::optional<std::string> automation_dialog_answer;
    // What the account-password dialog answers under automation (empty means cancelled); none
    // means the real dialog is shown.
    std::optional<std::string> automation_password_answer;
    // Under automation, a file the shell appends "key <us>" and "draw <us>" lines to (wall-clock
    // microseconds) for each key press it takes and each time it draws the web view, so a bench
    // can place those hops between the key and its pixels.
    std::optional<std::filesystem::path> automation_trace;
};

// The one reply to one page call. Thread-safe; the first reply is delivered and any later one
// is dropped; a responder released without a reply answers the page with a refusal so that no
// call is left waiting.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void resolve(const nlohmann::json& value) = 0;
    virtual void resolve_bytes(std::string bytes) = 0;
    // `error` is the command error object {code, message} or a plain JSON string.
    virtual void reject(const nlohmann::json& error) = 0;
};

// One command call of the page: the name, a JSON value or a raw byte body, and its responder.
struct PageCall {
    std::string name;
    nlohmann::json args;             // an object unless `body` is set
    std::optional<std::string> body; // raw bytes sent instead of arguments
    std::shared_ptr<Responder> responder;
};

using host::RunEvent;
using host::RunEventKind;

class WindowShell;

// The program's callbacks; each but `setup` is called on the main thread.
struct ShellCallbacks {
    // Once, on a thread of its own, while GTK's display is open and the window and its web view
    // are made; the window's main loop takes no message of the page before it has returned. An
    // error text stops the program.
    std::function<std::optional<std::string>(WindowShell&)> setup;
    // Every command of the page; false when the name is unknown (the shell then refuses the call
    // with "Command {} not found").
    std::function<bool(WindowShell&, PageCall&&)> invoke;
    // Every page load: true when it starts, false when it has finished.
    std::function<void(WindowShell&, bool started)> page_load;
    // The page's web process ended ("crashed", ...); `reloading` when the page is loaded again,
    // false when the window shows its plain page instead.
    std::function<void(WindowShell&, std::string_view reason, bool reloading)> page_ended;
    // The page's terminal has parsed `count` more bytes of a session's output, parses about
    // `bytes_per_second` when it has measured that, and is `skipping` what it could never show.
    std::function<void(WindowShell&, const std::string& session, std::uint64_t count,
        std::optional<double> bytes_per_second, bool skipping)>
        acknowledge;
    std::function<void(WindowShell&, RunEvent&)> run_event;
};

// The GTK window shell: a GtkApplication with one window holding a WebKitWebView that shows
// the embedded interface at quorvane://app/.
class WindowShell : public host::Platform {
public:
    virtual bool on_main_thread() const = 0;
    virtual int run() = 0;
};

// Builds the shell (nothing is shown until `run_shell`). `argv` is kept for the restart.
std::unique_ptr<WindowShell> create_shell(ShellConfig config, ShellCallbacks callbacks, int argc, char** argv);

// Runs the shell until its event loop ends; returns the process exit code (restarting the
// executable first when that was asked for). Must be called on the process's main thread.
int run_shell(WindowShell& shell);

// quorvane://app is the page's origin; commands from any other page are refused.
inline constexpr std::string_view page_origin = "quorvane://app";

} // namespace quorvane::shell
