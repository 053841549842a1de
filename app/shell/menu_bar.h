#pragma once

#include "app/shell/page_facilities.h"
#include "core/expected.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// GTK types, so that this header does not pull GTK into the code that only keeps the books.
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkAccelGroup GtkAccelGroup;
typedef struct _WebKitWebView WebKitWebView;

namespace quorvane::shell {

// A shortcut as GTK takes it: a key value and the modifier mask (GdkModifierType bits).
struct Accelerator {
    unsigned keyval = 0;
    unsigned modifiers = 0;
    bool operator==(const Accelerator&) const = default;
};

// Reads a shortcut of the interface's grammar ("Ctrl+Shift+BracketRight": modifiers Ctrl, Alt,
// Shift, Meta at most once each, then one key name) into GTK's form; Meta is the Super key.
// None when the text is no shortcut of that grammar.
std::optional<Accelerator> parse_accelerator(std::string_view text);

// The inverse: the shortcut text in normal form (modifiers Ctrl, Alt, Shift, Meta in this
// order), or none for a key value the grammar has no name for.
std::optional<std::string> accelerator_text(const Accelerator& accelerator);

// The standard items the platform provides. The macOS-only kinds are accepted and never shown,
// so a layout written for either platform builds everywhere.
enum class Predefined : std::uint8_t {
    separator,
    about,
    undo,
    redo,
    cut,
    copy,
    paste,
    select_all,
    fullscreen,
    minimize,
    maximize,
    close_window,
    quit,
    services,
    hide,
    hide_others,
    show_all,
    bring_all_to_front,
};

// "Separator", "About", "Undo", ..., "SelectAll", "Fullscreen", "Minimize", "Maximize",
// "CloseWindow", "Quit", "Services", "Hide", "HideOthers", "ShowAll", "BringAllToFront".
std::optional<Predefined> parse_predefined(std::string_view name);
bool shown_on_this_platform(Predefined kind);
// The shortcut a standard item carries here: a terminal's own, Ctrl+Shift+C for Copy and
// Ctrl+Shift+V for Paste, since Ctrl+C and Ctrl+V belong to the program in the terminal. None
// for the other items.
std::optional<std::string> standard_accelerator(Predefined kind);

enum class MenuKind : std::uint8_t { menu, submenu, item, check, predefined };

// One object of a menu the page builds. Menus and submenus hold their entries; an item reports
// its picks to the page's channel.
struct MenuNode {
    MenuKind kind = MenuKind::item;
    std::string id;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> accelerator; // shortcut text as given, already checked
    Predefined predefined = Predefined::separator;
    std::string about_name;               // About only: the name its dialog shows
    std::optional<std::uint64_t> channel; // items: where picks go
    std::vector<std::shared_ptr<MenuNode>> entries;

    bool has_entries() const { return kind == MenuKind::menu || kind == MenuKind::submenu; }
};

// What the books need from the window: showing a menu as the window's menu bar, redrawing one
// object after a change, popping a menu up, and telling the page about a pick.
class MenuView {
public:
    virtual ~MenuView() = default;
    // `root` is the menu now shown (none for no menu); called again after any change to the
    // entries of a menu reachable from it.
    virtual void show(std::shared_ptr<MenuNode> root) = 0;
    // Text, enabled state, accelerator or check mark of `node` changed.
    virtual void update(const MenuNode& node) = 0;
    virtual void popup(std::shared_ptr<MenuNode> menu) = 0;
    virtual void send_pick(std::uint64_t channel, const std::string& id) = 0;
};

// The page's menu objects by resource id, and the page-side menu commands over them
// ("plugin:menu|new", "plugin:menu|append", ..., "plugin:resources|close").
class MenuBook {
public:
    explicit MenuBook(MenuView& view) : m_view(view) { }

    // Runs one page command (its name without the "plugin:" prefix, e.g. "menu|set_enabled")
    // with its JSON arguments. The value on success; the plain-text refusal otherwise (unknown
    // command, bad argument, unknown resource, an entry that would contain its own menu).
    FacilityAnswer call(std::string_view name, const nlohmann::json& args);

    // The page that held the resources is gone: forget them. The menu shown stays until the
    // next page sets its own.
    void release_all() { m_resources.clear(); }

    // A pick of `node` in the shown menu: check items flip their mark, then the page hears of it.
    void picked(MenuNode& node);

    // The menu the window shows before the page sets its own.
    std::shared_ptr<MenuNode> default_menu() const;

    const std::shared_ptr<MenuNode>& shown() const { return m_shown; }
    std::size_t resource_count() const { return m_resources.size(); }

private:
    FacilityAnswer create(const nlohmann::json& args);
    FacilityAnswer insert(const nlohmann::json& args, std::string_view where);
    FacilityAnswer remove(const nlohmann::json& args, bool at_index);
    FacilityAnswer set_shown(const nlohmann::json& args);
    Expected<std::shared_ptr<MenuNode>, std::string> resource(
        const nlohmann::json& args, std::string_view key = "rid") const;
    std::uint32_t keep(std::shared_ptr<MenuNode> node);
    nlohmann::json describe(std::uint32_t rid, const MenuNode& node) const;
    std::uint32_t rid_of(const std::shared_ptr<MenuNode>& node);
    bool is_shown(const MenuNode& node) const;
    void changed_entries(const MenuNode& node);

    MenuView& m_view;
    std::map<std::uint32_t, std::shared_ptr<MenuNode>> m_resources;
    std::uint32_t m_next_rid = 1;
    std::shared_ptr<MenuNode> m_shown;
};

// The GTK side: the menu bar at the top of the window, and the page commands routed to the
// books. Lives on the main thread.
class MenuBar final : public MenuView {
public:
    struct Options {
        GtkWidget* window = nullptr;   // the GtkWindow the accelerators belong to
        WebKitWebView* view = nullptr; // the editing items act on it
        std::string app_name = "Quorvane";
        std::string version;
        bool automation = false; // allow the automation-only commands
        std::function<void(std::uint64_t channel, const std::string& json_text)> push;
        std::function<void()> request_quit; // a quit asked for by the user, through the gate
    };

    explicit MenuBar(Options options);
    ~MenuBar() override;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // The menu bar widget, for the window's box.
    GtkWidget* widget() const { return m_bar; }

    // A "plugin:menu|..." or "plugin:resources|..." command (`name` without "plugin:").
    FacilityAnswer call(std::string_view name, const nlohmann::json& args);

    void page_changed() { m_book.release_all(); }

    void show(std::shared_ptr<MenuNode> root) override;
    void update(const MenuNode& node) override;
    void popup(std::shared_ptr<MenuNode> menu) override;
    void send_pick(std::uint64_t channel, const std::string& id) override;

private:
    struct Shown {
        GtkWidget* widget;
        std::optional<Accelerator> accelerator;
    };

    void clear();
    void build_into(GtkWidget* shell, const std::shared_ptr<MenuNode>& node);
    GtkWidget* make_widget(const std::shared_ptr<MenuNode>& node);
    void apply(const MenuNode& node, Shown& shown);
    void activate_predefined(const MenuNode& node);
    static void on_activate(GtkWidget* widget, void* self);
    nlohmann::json snapshot(GtkWidget* shell) const;
    FacilityAnswer automation_call(std::string_view name, const nlohmann::json& args);

    Options m_options;
    MenuBook m_book;
    GtkWidget* m_bar = nullptr;
    GtkAccelGroup* m_accels = nullptr;
    std::shared_ptr<MenuNode> m_root;
    std::multimap<const MenuNode*, Shown> m_widgets;
    std::map<GtkWidget*, std::shared_ptr<MenuNode>> m_nodes;
    bool m_applying = false;
    bool m_bar_alive = true;
};

} // namespace quorvane::shell
