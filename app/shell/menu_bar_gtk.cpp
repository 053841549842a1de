// The menu bar's GTK half: widgets made from the books, accelerators in the window's group, and
// the standard items acting on the window and the webview.
#include "app/shell/menu_bar.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fmt/format.h>

namespace quorvane::shell {

using nlohmann::json;

// The default menu is shown last because show() needs the bar and build_into() hands the
// accelerator group to each submenu it makes.
MenuBar::MenuBar(Options options) : m_options(std::move(options)), m_book(*this)
{
    m_bar = gtk_menu_bar_new();
    // Sinking the floating reference makes it ours, so the pointer stays valid even after the
    // window destroys the bar; the destructor gives it back.
    g_object_ref_sink(m_bar);
    // A destroyed bar is still allocated but can take no more items, so show(), the destructor and
    // the automation snapshot check this flag first.
    g_signal_connect(m_bar, "destroy",
        G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<MenuBar*>(self)->m_bar_alive = false; }), this);
    m_accels = gtk_accel_group_new();
    if (m_options.window)
        gtk_window_add_accel_group(GTK_WINDOW(m_options.window), m_accels);
    // F10 would open the menu bar instead of reaching the program in a terminal pane; the menu
    // is for the pointer and its accelerators.
    g_object_set(gtk_settings_get_default(), "gtk-menu-bar-accel", "", nullptr);
    show(m_book.default_menu());
}

// Clearing a bar that is still alive runs the items' destroy handlers while the maps they edit
// still exist.
MenuBar::~MenuBar()
{
    // The window has destroyed the widgets by now; only our own references are left.
    if (m_bar_alive)
        clear();
    g_object_unref(m_bar);
    g_object_unref(m_accels);
}

FacilityAnswer MenuBar::call(std::string_view name, const json& args)
{
    // Names with this prefix never reach the books. With automation off they get the same refusal
    // as an automation name that does not exist.
    if (name.starts_with("menu|automation_")) {
        if (!m_options.automation)
            return std::unexpected(fmt::format("plugin:{} not allowed", name));
        return automation_call(name, args);
    }
    return m_book.call(name, args);
}

// Replaces the whole bar. A null root leaves it empty, and once the bar is destroyed the call does
// nothing.
void MenuBar::show(std::shared_ptr<MenuNode> root)
{
    if (!m_bar_alive)
        return;
    clear();
    // Assigned only after clear(), which resets m_root.
    m_root = std::move(root);
    if (m_root)
        build_into(m_bar, m_root);
    gtk_widget_show_all(m_bar);
}

// Widgets are found by the node's address. One node may be shown by several widgets, for instance
// in the bar and in a popup, so each of them is brought up to date; a node that is not on show
// gives an empty range.
void MenuBar::update(const MenuNode& node)
{
    auto [from, to] = m_widgets.equal_range(&node);
    for (auto it = from; it != to; ++it)
        apply(node, it->second);
}

// The popup's items go into the same maps as the bar's, so picks and updates reach them the same
// way. The root itself is not stored: m_nodes keeps each entry alive until its widget is
// destroyed.
void MenuBar::popup(std::shared_ptr<MenuNode> menu)
{
    if (!m_options.window)
        return;
    GtkWidget* popup = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(popup), m_accels);
    gtk_menu_attach_to_widget(GTK_MENU(popup), m_options.window, nullptr);
    build_into(popup, menu);
    gtk_widget_show_all(popup);
    // A popped-up menu lives until it closes; the pick, if any, has been handled by then.
    g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
        // GTK emits "deactivate" before the chosen item's "activate". Destroying the menu right
        // here would take the item out of m_nodes and on_activate would no longer find it, so that
        // waits for the idle callback.
        g_idle_add(
            +[](gpointer w) -> gboolean {
                gtk_widget_destroy(GTK_WIDGET(w));
                return G_SOURCE_REMOVE;
            },
            shell);
    }),
        nullptr);
    // A null event makes GTK use the one being handled at the moment.
    gtk_menu_popup_at_pointer(GTK_MENU(popup), nullptr);
}

// The id travels as JSON text, so open is pushed as six characters with its quotes. Without a push
// function the pick is dropped.
void MenuBar::send_pick(std::uint64_t channel, const std::string& id)
{
    if (m_options.push)
        m_options.push(channel, json(id).dump());
}

void MenuBar::clear()
{
    // Destroying an item drops its accelerators from the group and, through its destroy
    // handler, its place in the maps.
    GList* children = gtk_container_get_children(GTK_CONTAINER(m_bar));
    // The list is a copy of the bar's children, so destroying them does not disturb the walk;
    // afterwards only the list itself needs freeing.
    for (GList* c = children; c; c = c->next)
        gtk_widget_destroy(GTK_WIDGET(c->data));
    g_list_free(children);
    m_root.reset();
}

// Fills a bar, popup or submenu in entry order and recurses through make_widget() for nested
// menus. The menu must not be null.
void MenuBar::build_into(GtkWidget* shell, const std::shared_ptr<MenuNode>& menu)
{
    // Items left out on this platform must not leave doubled or dangling separators behind.
    bool separator_pending = false;
    bool any = false;
    for (const auto& entry : menu->entries) {
        if (entry->kind == MenuKind::predefined) {
            if (entry->predefined == Predefined::separator) {
                // A separator is only remembered, and only once an item stands before it; it is
                // drawn when the next visible item arrives. So separator, Undo, separator,
                // separator, Copy gives Undo, separator, Copy, and a trailing one is never drawn.
                separator_pending = any;
                continue;
            }
            if (!shown_on_this_platform(entry->predefined))
                continue;
        }
        if (separator_pending) {
            GtkWidget* separator = gtk_separator_menu_item_new();
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), separator);
            separator_pending = false;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), make_widget(entry));
        any = true;
    }
}

// Makes the widget for one entry, registers it in both maps and lets apply() set its state. The
// caller puts it into a menu, which then owns it.
GtkWidget* MenuBar::make_widget(const std::shared_ptr<MenuNode>& node)
{
    GtkWidget* widget = node->kind == MenuKind::check ? gtk_check_menu_item_new_with_label(node->text.c_str())
                                                      : gtk_menu_item_new_with_label(node->text.c_str());
    if (node->kind == MenuKind::submenu) {
        GtkWidget* submenu = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(submenu), m_accels);
        build_into(submenu, node);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
    } else {
        // Submenu items get no handler: GTK also activates such an item when it opens, and that is
        // no pick.
        g_signal_connect(widget, "activate", G_CALLBACK(&MenuBar::on_activate), this);
    }
    g_signal_connect(widget, "destroy", G_CALLBACK((+[](GtkWidget* w, gpointer self) {
        auto* bar = static_cast<MenuBar*>(self);
        // GTK may emit "destroy" more than once for a widget, so a missing entry is normal here.
        auto found = bar->m_nodes.find(w);
        if (found == bar->m_nodes.end())
            return;
        auto range = bar->m_widgets.equal_range(found->second.get());
        for (auto it = range.first; it != range.second; ++it) {
            // Other widgets of the same node keep their records. The loop must stop after the
            // erase, which invalidates the iterator.
            if (it->second.widget == w) {
                bar->m_widgets.erase(it);
                break;
            }
        }
        // Erased last, because the key for m_widgets was read from this entry.
        bar->m_nodes.erase(found);
    })),
        this);
    m_nodes.emplace(widget, node);
    // The empty accelerator tells apply() that none is installed yet. apply() works on the record
    // inside the map, so what it installs is remembered for the next update.
    auto shown = m_widgets.emplace(node.get(), Shown { widget, std::nullopt });
    apply(*node, shown->second);
    return widget;
}

// Brings one widget in line with its node, both at creation and on each later update.
void MenuBar::apply(const MenuNode& node, Shown& shown)
{
    GtkWidget* w = shown.widget;
    gtk_menu_item_set_label(GTK_MENU_ITEM(w), node.text.c_str());
    // Standard items ignore the node's enabled flag and keep GTK's default, which is sensitive.
    if (node.kind != MenuKind::predefined)
        gtk_widget_set_sensitive(w, node.enabled);
    if (node.kind == MenuKind::check) {
        // Setting the mark emits "activate"; that is no pick of the user's.
        m_applying = true;
        // The signal is emitted inside this call, so the flag can be dropped right after it;
        // on_activate() returns early while it is set.
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), node.checked);
        m_applying = false;
    }
    if (node.kind == MenuKind::menu || node.kind == MenuKind::submenu)
        return;
    // Text that parse_accelerator() turns down counts as no accelerator, so an update to such text
    // removes the old one.
    std::optional<Accelerator> wanted;
    if (node.accelerator)
        wanted = parse_accelerator(*node.accelerator);
    if (wanted == shown.accelerator)
        return;
    // GTK removes an accelerator by its exact key and modifiers, which is why the installed pair
    // is kept in the record.
    if (shown.accelerator)
        gtk_widget_remove_accelerator(
            w, m_accels, shown.accelerator->keyval, static_cast<GdkModifierType>(shown.accelerator->modifiers));
    // The key emits "activate", so a shortcut takes the same path as a click. The visible flag
    // draws it beside the label.
    if (wanted)
        gtk_widget_add_accelerator(w, "activate", m_accels, wanted->keyval,
            static_cast<GdkModifierType>(wanted->modifiers), GTK_ACCEL_VISIBLE);
    shown.accelerator = wanted;
}

// Clicks, shortcuts and automation_activate all arrive here; self is the MenuBar given when the
// signal was connected.
void MenuBar::on_activate(GtkWidget* widget, void* self)
{
    auto* bar = static_cast<MenuBar*>(self);
    if (bar->m_applying)
        return;
    auto found = bar->m_nodes.find(widget);
    if (found == bar->m_nodes.end())
        return;
    // Held here: the pick may lead the page to replace the menu while this runs.
    std::shared_ptr<MenuNode> node = found->second;
    if (node->kind == MenuKind::predefined)
        bar->activate_predefined(*node);
    else
        bar->m_book.picked(*node);
}

// Both the window and the view may be null; an action that needs the missing one is skipped.
void MenuBar::activate_predefined(const MenuNode& node)
{
    GtkWindow* window = m_options.window ? GTK_WINDOW(m_options.window) : nullptr;
    auto edit = [this](const char* command) {
        if (m_options.view)
            webkit_web_view_execute_editing_command(m_options.view, command);
    };
    switch (node.predefined) {
    case Predefined::undo:
        edit(WEBKIT_EDITING_COMMAND_UNDO);
        break;
    case Predefined::redo:
        edit(WEBKIT_EDITING_COMMAND_REDO);
        break;
    case Predefined::cut:
        edit(WEBKIT_EDITING_COMMAND_CUT);
        break;
    case Predefined::copy:
        edit(WEBKIT_EDITING_COMMAND_COPY);
        break;
    case Predefined::paste:
        edit(WEBKIT_EDITING_COMMAND_PASTE);
        break;
    case Predefined::select_all:
        edit(WEBKIT_EDITING_COMMAND_SELECT_ALL);
        break;
    case Predefined::fullscreen:
        if (window) {
            GdkWindow* gdk = gtk_widget_get_window(m_options.window);
            // A window that is not realized has no GDK window and so no state to read; it is taken
            // as not fullscreen.
            if (gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN))
                gtk_window_unfullscreen(window);
            else
                gtk_window_fullscreen(window);
        }
        break;
    case Predefined::minimize:
        if (window)
            gtk_window_iconify(window);
        break;
    case Predefined::maximize:
        if (window) {
            if (gtk_window_is_maximized(window))
                gtk_window_unmaximize(window);
            else
                gtk_window_maximize(window);
        }
        break;
    case Predefined::close_window:
        // Through the window's own close request, which the quit gate decides on.
        if (window)
            gtk_window_close(window);
        break;
    case Predefined::quit:
        if (m_options.request_quit)
            m_options.request_quit();
        break;
    case Predefined::about:
        // The property list must end with a null pointer. A null window gives a dialog without a
        // parent.
        gtk_show_about_dialog(window, "program-name", node.about_name.c_str(), "version", m_options.version.c_str(),
            "logo-icon-name", "utilities-terminal", nullptr);
        break;
    default:
        break;
    }
}

// Walks the widgets rather than the nodes, recursing into submenus. Popups are not children of the
// bar and do not appear.
json MenuBar::snapshot(GtkWidget* shell) const
{
    json out = json::array();
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* c = children; c; c = c->next) {
        GtkWidget* w = GTK_WIDGET(c->data);
        if (GTK_IS_SEPARATOR_MENU_ITEM(w)) {
            out.push_back({ { "separator", true } });
            continue;
        }
        // This is the item's own flag; automation_activate asks gtk_widget_is_sensitive, which
        // counts the parents too.
        json entry { { "label", gtk_menu_item_get_label(GTK_MENU_ITEM(w)) },
            { "enabled", static_cast<bool>(gtk_widget_get_sensitive(w)) } };
        if (auto node = m_nodes.find(w); node != m_nodes.end())
            entry["id"] = node->second->id;
        // What the window's accelerator group really holds for the item, read back from GTK
        // rather than from the books.
        GList* closures = gtk_widget_list_accel_closures(w);
        for (GList* c = closures; c; c = c->next) {
            GtkAccelKey* key = gtk_accel_group_find(
                m_accels,
                +[](GtkAccelKey*, GClosure* closure, gpointer wanted) -> gboolean { return closure == wanted; },
                c->data);
            // A closure from another group is not found and adds no field. A key without a text
            // form is given by number, such as ?65.
            if (key)
                entry["accelerator"] = accelerator_text({ key->accel_key, key->accel_mods })
                                           .value_or(fmt::format("?{}", key->accel_key));
        }
        // Only the list is ours; the closures belong to the widget.
        g_list_free(closures);
        if (GTK_IS_CHECK_MENU_ITEM(w))
            entry["checked"] = static_cast<bool>(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(w)));
        if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(w)))
            entry["entries"] = snapshot(submenu);
        out.push_back(std::move(entry));
    }
    g_list_free(children);
    return out;
}

// WebDriver reaches the page only: these let a test read the bar as GTK shows it, pick an item
// and press a key combination on the window's accelerators. Only under --automation.
FacilityAnswer MenuBar::automation_call(std::string_view name, const json& args)
{
    if (name == "menu|automation_snapshot")
        return m_bar_alive ? snapshot(m_bar) : json::array();
    if (name == "menu|automation_activate") {
        // value() throws on anything but an object, hence the check; a missing id becomes null and
        // is refused below.
        auto id = args.is_object() ? args.value("id", json()) : json();
        if (!id.is_string())
            return std::unexpected(std::string("invalid args `id`: missing or not a string"));
        // m_nodes also holds the items of an open popup, so those can be picked too. If several
        // widgets share an id, the first one the map yields is used.
        for (const auto& [widget, node] : m_nodes) {
            if (node->id != id.get<std::string>() || node->kind == MenuKind::submenu)
                continue;
            if (!gtk_widget_is_sensitive(widget))
                return std::unexpected(fmt::format("menu item {} is disabled", node->id));
            gtk_menu_item_activate(GTK_MENU_ITEM(widget));
            // The pick may have replaced the menu and erased entries of m_nodes, so the loop must
            // not continue.
            return nullptr;
        }
        return std::unexpected(fmt::format("no menu item {}", id.get<std::string>()));
    }
    if (name == "menu|automation_press") {
        auto text = args.is_object() ? args.value("accelerator", json()) : json();
        auto accelerator = text.is_string() ? parse_accelerator(text.get<std::string>()) : std::nullopt;
        if (!accelerator)
            return std::unexpected(std::string("invalid args `accelerator`: no shortcut"));
        if (!m_options.window)
            return false;
        // False means that no accelerator of the window took the key.
        return static_cast<bool>(gtk_accel_groups_activate(
            G_OBJECT(m_options.window), accelerator->keyval, static_cast<GdkModifierType>(accelerator->modifiers)));
    }
    return std::unexpected(fmt::format("plugin:{} not allowed", name));
}

} // namespace quorvane::shell
