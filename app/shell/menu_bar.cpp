/*
 * Runs the page's menu commands on a tree of shared menu nodes and tells a view what to redraw. A
 * command enters `MenuBook::call`, which picks a handler by name; `Args` checks the JSON
 * arguments, `resource` turns a resource id into its node, and the handler reads or edits it. The
 * id map, the `entries` of parent menus and `m_shown` each hold nodes by shared pointer, so
 * dropping an id does not take a node out of a menu. After an edit the view is called only if the
 * node can be reached from `m_shown`. The tables and lookups at the top translate shortcut and
 * item names in both directions.
 */
#include "app/shell/menu_bar.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace quorvane::shell {

namespace {

using nlohmann::json;

struct KeyName {
    std::string_view name;
    unsigned keyval;
};

// The named keys of the shortcut grammar; letters, digits and F1 to F12 are computed.
constexpr std::array<KeyName, 26> named_keys { {
    { "ArrowUp", GDK_KEY_Up },
    { "ArrowDown", GDK_KEY_Down },
    { "ArrowLeft", GDK_KEY_Left },
    { "ArrowRight", GDK_KEY_Right },
    { "Enter", GDK_KEY_Return },
    { "Tab", GDK_KEY_Tab },
    { "Space", GDK_KEY_space },
    { "Escape", GDK_KEY_Escape },
    { "Backspace", GDK_KEY_BackSpace },
    { "Delete", GDK_KEY_Delete },
    { "Insert", GDK_KEY_Insert },
    { "Home", GDK_KEY_Home },
    { "End", GDK_KEY_End },
    { "PageUp", GDK_KEY_Page_Up },
    { "PageDown", GDK_KEY_Page_Down },
    { "Comma", GDK_KEY_comma },
    { "Period", GDK_KEY_period },
    { "Slash", GDK_KEY_slash },
    { "Backslash", GDK_KEY_backslash },
    { "Semicolon", GDK_KEY_semicolon },
    { "Quote", GDK_KEY_apostrophe },
    { "Backquote", GDK_KEY_grave },
    { "Minus", GDK_KEY_minus },
    { "Equal", GDK_KEY_equal },
    { "BracketLeft", GDK_KEY_bracketleft },
    { "BracketRight", GDK_KEY_bracketright },
} };

struct ModifierName {
    std::string_view name;
    unsigned mask;
};

// In the normal form's order. Meta is the Windows or Super key here, as the grammar says for
// systems other than macOS.
constexpr std::array<ModifierName, 4> modifier_names { {
    { "Ctrl", GDK_CONTROL_MASK },
    { "Alt", GDK_MOD1_MASK },
    { "Shift", GDK_SHIFT_MASK },
    { "Meta", GDK_SUPER_MASK },
} };

// Matches case exactly: "A" gives the key value of lower-case a, while "a" fits no branch or table
// entry and gives none. `function_key` is set for F1 to F12 alone, because `parse_accelerator`
// lets those stand without a modifier.
std::optional<unsigned> key_from_name(std::string_view key, bool& function_key)
{
    function_key = false;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return GDK_KEY_a + static_cast<unsigned>(key[0] - 'A'); // GTK matches letters in lower case
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return GDK_KEY_0 + static_cast<unsigned>(key[0] - '0');
    // The letter "F" by itself has already returned above, so here F is followed by one or two
    // characters. "F0" fails the digit test and ends as an unknown name.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        unsigned n = static_cast<unsigned>(key[1] - '0');
        if (key.size() == 3) {
            // Three characters are valid only as F10, F11 or F12. For "F12", n starts as 1 and
            // becomes 10 + 2 = 12, so the result is GDK_KEY_F1 + 11.
            if (n != 1 || key[2] < '0' || key[2] > '2')
                return std::nullopt;
            n = 10 + static_cast<unsigned>(key[2] - '0');
        }
        function_key = true;
        return GDK_KEY_F1 + n - 1;
    }
    for (const auto& k : named_keys)
        if (k.name == key)
            return k.keyval;
    return std::nullopt;
}

std::optional<std::string> name_from_key(unsigned keyval)
{
    // Lowering first lets the key values of both "a" and "A" come back as "A". The other ranges
    // and the table compare the key value as it was given.
    unsigned lower = gdk_keyval_to_lower(keyval);
    if (lower >= GDK_KEY_a && lower <= GDK_KEY_z)
        return std::string(1, static_cast<char>('A' + (lower - GDK_KEY_a)));
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return std::string(1, static_cast<char>('0' + (keyval - GDK_KEY_0)));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return fmt::format("F{}", keyval - GDK_KEY_F1 + 1);
    for (const auto& k : named_keys)
        if (k.keyval == keyval)
            return std::string(k.name);
    return std::nullopt;
}

struct PredefinedName {
    std::string_view name;
    Predefined kind;
    std::string_view text; // the English text when the page gives none
};

// Read by name in `parse_predefined` and by kind in `default_text`. A kind left out of this table
// could not be requested by the page and would have an empty default text.
constexpr std::array<PredefinedName, 18> predefined_names { {
    { "Separator", Predefined::separator, "" },
    { "About", Predefined::about, "About Quorvane" },
    { "Undo", Predefined::undo, "Undo" },
    { "Redo", Predefined::redo, "Redo" },
    { "Cut", Predefined::cut, "Cut" },
    { "Copy", Predefined::copy, "Copy" },
    { "Paste", Predefined::paste, "Paste" },
    { "SelectAll", Predefined::select_all, "Select All" },
    { "Fullscreen", Predefined::fullscreen, "Toggle Full Screen" },
    { "Minimize", Predefined::minimize, "Minimize" },
    { "Maximize", Predefined::maximize, "Zoom" },
    { "CloseWindow", Predefined::close_window, "Close Window" },
    { "Quit", Predefined::quit, "Quit Quorvane" },
    { "Services", Predefined::services, "Services" },
    { "Hide", Predefined::hide, "Hide Quorvane" },
    { "HideOthers", Predefined::hide_others, "Hide Others" },
    { "ShowAll", Predefined::show_all, "Show All" },
    { "BringAllToFront", Predefined::bring_all_to_front, "Bring All to Front" },
} };

// The view points into a string literal of the table, so it stays valid after the return. It is
// empty for a separator.
std::string_view default_text(Predefined kind)
{
    for (const auto& p : predefined_names)
        if (p.kind == kind)
            return p.text;
    return {};
}

std::string_view kind_name(MenuKind kind)
{
    switch (kind) {
    case MenuKind::menu:
        return "Menu";
    case MenuKind::submenu:
        return "Submenu";
    case MenuKind::item:
        return "MenuItem";
    case MenuKind::check:
        return "Check";
    case MenuKind::predefined:
        return "Predefined";
    }
    // Reached only when `kind` holds a value outside the enumerators.
    return "MenuItem";
}

// Searches through `kind_name`, so reading and writing a kind share one spelling. A new kind must
// be added to this list as well as to the switch, or the page could not create it.
std::optional<MenuKind> parse_kind(std::string_view name)
{
    for (auto kind : { MenuKind::menu, MenuKind::submenu, MenuKind::item, MenuKind::check, MenuKind::predefined })
        if (kind_name(kind) == name)
            return kind;
    return std::nullopt;
}

// A whole number of zero or more, however the JSON reader stored it.
bool is_count(const json& value)
{
    // A json value built from a signed C++ integer is stored as signed, hence the second test. A
    // value such as 3.0 is stored as floating point and is refused, although it is whole.
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

// Reads the page's arguments, each refusal naming the argument and the command as the shell's
// other page commands do.
class Args {
public:
    // Keeps only a view of the command and a reference to the JSON, so both must outlive this
    // object.
    Args(std::string_view command, const json& args) : m_command(command), m_args(args) { }

    // Has three outcomes: an error, a pointer into the arguments, or a null pointer when an
    // optional key is absent. An explicit JSON null counts as absent, and arguments that are not
    // an object have no keys at all. The pointer is good only as long as the arguments live.
    Expected<const json*, std::string> get(std::string_view key, bool required = true) const
    {
        const json* found = nullptr;
        if (m_args.is_object())
            if (auto it = m_args.find(key); it != m_args.end() && !it->is_null())
                found = &*it;
        if (!found && required)
            return std::unexpected(refusal(key, "missing"));
        return found;
    }

    // Separates an absent value, which succeeds with an empty optional, from a value of the wrong
    // type, which is an error even though the argument may be left out.
    template<typename T>
    Expected<std::optional<T>, std::string> optional(std::string_view key) const
    {
        auto value = get(key, false);
        if (!value)
            return std::unexpected(value.error());
        if (!*value)
            return std::optional<T>();
        if constexpr (std::is_same_v<T, bool>) {
            if (!(*value)->is_boolean())
                return std::unexpected(refusal(key, "not a boolean"));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!(*value)->is_string())
                return std::unexpected(refusal(key, "not a string"));
        } else {
            if (!is_count(**value))
                return std::unexpected(refusal(key, "not a non-negative integer"));
            // Compares at 64 bits before narrowing. For a 32-bit id, 4294967295 passes and
            // 4294967296 is refused instead of wrapping round to 0.
            if ((*value)->template get<std::uint64_t>() > std::numeric_limits<T>::max())
                return std::unexpected(refusal(key, "out of range"));
        }
        return std::optional<T>((*value)->template get<T>());
    }

    template<typename T>
    Expected<T, std::string> required(std::string_view key) const
    {
        auto value = optional<T>(key);
        if (!value)
            return std::unexpected(value.error());
        if (!*value)
            return std::unexpected(refusal(key, "missing"));
        return **value;
    }

    std::string refusal(std::string_view key, std::string_view why) const
    {
        return fmt::format("invalid args `{}` for command `{}`: {}", key, m_command, why);
    }

private:
    std::string_view m_command;
    const json& m_args;
};

// Unwraps a result, or returns its error from the enclosing function. It is a GNU statement
// expression, so it can sit inside a larger expression, but the function around it must return a
// type that accepts the error. Since it can leave midway, changes made before it stay made.
#define QV_ARG(expr)                                            \
    ({                                                          \
        auto qv_arg_ = (expr);                                  \
        if (!qv_arg_)                                           \
            return std::unexpected(std::move(qv_arg_.error())); \
        std::move(*qv_arg_);                                    \
    })

// Compares addresses, not ids, because two nodes may carry the same id. The recursion ends because
// `insert` uses this very test to keep cycles out of the tree.
bool contains(const MenuNode& menu, const MenuNode& target)
{
    if (&menu == &target)
        return true;
    for (const auto& e : menu.entries)
        if (e->has_entries() && contains(*e, target))
            return true;
    return false;
}

} // namespace

std::optional<Accelerator> parse_accelerator(std::string_view text)
{
    // Takes one modifier off the front at each "+", and what remains is the key name.
    // "Ctrl+Shift+BracketRight" takes two rounds and leaves "BracketRight". Modifiers may come in
    // either order here.
    Accelerator out;
    std::string_view rest = text;
    for (;;) {
        auto plus = rest.find('+');
        if (plus == std::string_view::npos)
            break;
        auto piece = rest.substr(0, plus);
        auto m = std::find_if(
            modifier_names.begin(), modifier_names.end(), [&](const ModifierName& n) { return n.name == piece; });
        // Refuses an unknown modifier and also a repeated one, as in "Ctrl+Ctrl+A". An empty piece
        // matches no name, so "Ctrl++" is refused too; the plus key cannot be written as a sign.
        if (m == modifier_names.end() || (out.modifiers & m->mask))
            return std::nullopt;
        out.modifiers |= m->mask;
        rest.remove_prefix(plus + 1);
    }
    bool function_key = false;
    auto key = key_from_name(rest, function_key);
    if (!key)
        return std::nullopt;
    // A shortcut holds Ctrl, Alt or Meta, or is a function key: plain typing is never one.
    if (!function_key && !(out.modifiers & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)))
        return std::nullopt;
    // By this point "Shift+A" has been refused, since Shift alone does not make a shortcut, while
    // "Shift+F5" has passed as a function key.
    out.keyval = *key;
    return out;
}

std::optional<std::string> accelerator_text(const Accelerator& accelerator)
{
    auto key = name_from_key(accelerator.keyval);
    if (!key)
        return std::nullopt;
    std::string out;
    // Walking the table rather than the input fixes the order: "Shift+Ctrl+A", once parsed, is
    // written back as "Ctrl+Shift+A". Modifier bits outside the table are left out of the text.
    for (const auto& m : modifier_names)
        if (accelerator.modifiers & m.mask)
            out += fmt::format("{}+", m.name);
    return out + *key;
}

std::optional<Predefined> parse_predefined(std::string_view name)
{
    for (const auto& p : predefined_names)
        if (p.name == name)
            return p.kind;
    return std::nullopt;
}

bool shown_on_this_platform(Predefined kind)
{
    switch (kind) {
    case Predefined::services:
    case Predefined::hide:
    case Predefined::hide_others:
    case Predefined::show_all:
    case Predefined::bring_all_to_front:
        return false;
    // A kind counts as shown unless it is listed above, so a new one that does not belong here
    // must be added to the list.
    default:
        return true;
    }
}

// `create` and `default_menu` store this text without parsing it, so each string returned must be
// one that `parse_accelerator` accepts.
std::optional<std::string> standard_accelerator(Predefined kind)
{
    switch (kind) {
    case Predefined::copy:
        return "Ctrl+Shift+C";
    case Predefined::paste:
        return "Ctrl+Shift+V";
    default:
        return std::nullopt;
    }
}

// MenuBook --------------------------------------------------------------------------------

FacilityAnswer MenuBook::call(std::string_view name, const json& args)
{
    Args a(name, args);
    if (name == "menu|new")
        return create(args);
    // The first five characters are "menu|", so `insert` receives "append", "prepend" or "insert".
    // It uses that word both to choose the position and to name the command in refusals.
    if (name == "menu|append" || name == "menu|prepend" || name == "menu|insert")
        return insert(args, name.substr(5));
    if (name == "menu|remove")
        return remove(args, false);
    if (name == "menu|remove_at")
        return remove(args, true);
    // Only the root gets a resource id here. The entries below it get theirs from `rid_of` when a
    // command first describes them.
    if (name == "menu|create_default")
        return json { { "rid", keep(default_menu()) } };
    if (name == "menu|set_as_app_menu" || name == "menu|set_as_window_menu")
        return set_shown(args);
    if (name == "resources|close") {
        // Closing what is already closed changes nothing: the page may release in any order.
        m_resources.erase(QV_ARG(a.required<std::uint32_t>("rid")));
        return nullptr;
    }

    // From here on each command works on one existing node, so the id is resolved before the rest
    // of the name is examined. An unknown command with a bad id is therefore refused for the id.
    auto node = QV_ARG(resource(args));
    // `resource` has already accepted "rid", so reading it again for the message finds a number,
    // as in "Menu 3 has no text".
    auto refuse_kind = [&](std::string_view what) {
        return std::unexpected(fmt::format("{} {} has no {}", kind_name(node->kind), args.value("rid", 0u), what));
    };
    if (name == "menu|items") {
        if (!node->has_entries())
            return refuse_kind("entries");
        json out = json::array();
        // `rid_of` may register an entry that has no id at the moment, so even this listing can
        // add to the resource map.
        for (const auto& e : node->entries)
            out.push_back(describe(rid_of(e), *e));
        return out;
    }
    if (name == "menu|get") {
        if (!node->has_entries())
            return refuse_kind("entries");
        auto id = QV_ARG(a.required<std::string>("id"));
        // Looks at direct entries only, not inside submenus. Ids need not be unique, and the first
        // match wins; no match gives null rather than an error.
        for (const auto& e : node->entries)
            if (e->id == id)
                return describe(rid_of(e), *e);
        return nullptr;
    }
    if (name == "menu|popup") {
        if (!node->has_entries())
            return refuse_kind("entries");
        // Leaves `m_shown` as it is, so popping up a menu does not replace the menu bar.
        m_view.popup(node);
        return nullptr;
    }
    if (name == "menu|set_as_windows_menu_for_nsapp" || name == "menu|set_as_help_menu_for_nsapp") {
        // macOS gives these menus a role of their own; here they are ordinary menus.
        if (node->kind != MenuKind::submenu)
            return refuse_kind("menu role");
        return nullptr;
    }
    if (name == "menu|text") {
        if (node->kind == MenuKind::menu)
            return refuse_kind("text");
        return node->text;
    }
    if (name == "menu|set_text") {
        if (node->kind == MenuKind::menu)
            return refuse_kind("text");
        // The argument is checked before the assignment, so a refusal leaves the old text in
        // place. Unlike the branches that read a value and return, the setters run on to the view
        // notice at the end.
        node->text = QV_ARG(a.required<std::string>("text"));
    } else if (name == "menu|is_enabled") {
        if (node->kind == MenuKind::menu || node->kind == MenuKind::predefined)
            return refuse_kind("enabled state");
        return node->enabled;
    } else if (name == "menu|set_enabled") {
        if (node->kind == MenuKind::menu || node->kind == MenuKind::predefined)
            return refuse_kind("enabled state");
        node->enabled = QV_ARG(a.required<bool>("enabled"));
    } else if (name == "menu|set_accelerator") {
        if (node->kind != MenuKind::item && node->kind != MenuKind::check)
            return refuse_kind("accelerator");
        // An absent or null accelerator is valid and clears the shortcut. Text is parsed before it
        // is stored, so a later reader of the node can rely on it fitting the grammar.
        auto text = QV_ARG(a.optional<std::string>("accelerator"));
        if (text && !parse_accelerator(*text))
            return std::unexpected(a.refusal("accelerator", fmt::format("\"{}\" is no shortcut", *text)));
        node->accelerator = text;
    } else if (name == "menu|is_checked") {
        if (node->kind != MenuKind::check)
            return refuse_kind("check mark");
        return node->checked;
    } else if (name == "menu|set_checked") {
        if (node->kind != MenuKind::check)
            return refuse_kind("check mark");
        node->checked = QV_ARG(a.required<bool>("checked"));
    } else if (name == "menu|set_icon") {
        return std::unexpected(std::string("menu icons are not supported on this platform"));
    } else {
        return std::unexpected(fmt::format("plugin:{} not allowed", name));
    }
    // A node outside the shown tree needs no redraw: its new state is read from the node itself if
    // its menu is shown later.
    if (is_shown(*node))
        m_view.update(*node);
    return nullptr;
}

void MenuBook::picked(MenuNode& node)
{
    // The mark flips before the page is told, so a "menu|is_checked" sent in response reads the
    // new state. A node without a channel is not reported at all.
    if (node.kind == MenuKind::check)
        node.checked = !node.checked;
    if (node.channel)
        m_view.send_pick(*node.channel, node.id);
}

// Builds a fresh tree on each call and registers none of it, so a caller that wants an id for the
// root must pass it to `keep`. The nodes have empty ids and no channel, so picking one sends the
// page nothing.
std::shared_ptr<MenuNode> MenuBook::default_menu() const
{
    auto predefined = [](Predefined kind) {
        auto n = std::make_shared<MenuNode>();
        n->kind = MenuKind::predefined;
        n->predefined = kind;
        n->text = std::string(default_text(kind));
        n->accelerator = standard_accelerator(kind);
        if (kind == Predefined::about)
            n->about_name = "Quorvane";
        return n;
    };
    auto submenu = [](std::string text, std::vector<std::shared_ptr<MenuNode>> entries) {
        auto n = std::make_shared<MenuNode>();
        n->kind = MenuKind::submenu;
        n->text = std::move(text);
        n->entries = std::move(entries);
        return n;
    };
    auto root = std::make_shared<MenuNode>();
    root->kind = MenuKind::menu;
    root->entries = {
        submenu("Quorvane",
            { predefined(Predefined::about), predefined(Predefined::separator), predefined(Predefined::quit) }),
        submenu("Edit",
            { predefined(Predefined::undo), predefined(Predefined::redo), predefined(Predefined::separator),
                predefined(Predefined::cut), predefined(Predefined::copy), predefined(Predefined::paste),
                predefined(Predefined::select_all) }),
        submenu("Window",
            { predefined(Predefined::minimize), predefined(Predefined::maximize), predefined(Predefined::fullscreen) }),
    };
    return root;
}

// Checks the node's own arguments before `keep` registers it, so a refusal among them leaves no
// resource behind. Only the entries are added after that, and their failure is undone separately.
FacilityAnswer MenuBook::create(const json& args)
{
    Args a("new", args);
    auto kind_text = QV_ARG(a.required<std::string>("kind"));
    auto kind = parse_kind(kind_text);
    if (!kind)
        return std::unexpected(a.refusal("kind", fmt::format("unknown kind \"{}\"", kind_text)));
    static const json empty = json::object();
    const json* options_value = QV_ARG(a.get("options", false));
    const json& options = options_value ? *options_value : empty;
    if (!options.is_object())
        return std::unexpected(a.refusal("options", "not an object"));
    Args o("new", options);

    auto node = std::make_shared<MenuNode>();
    node->kind = *kind;
    node->id = QV_ARG(o.optional<std::string>("id")).value_or("");
    node->text = QV_ARG(o.optional<std::string>("text")).value_or("");
    node->enabled = QV_ARG(o.optional<bool>("enabled")).value_or(true);
    node->checked = QV_ARG(o.optional<bool>("checked")).value_or(false);
    // Other kinds ignore these two arguments instead of refusing them. A predefined item takes its
    // shortcut from `standard_accelerator`, whatever the page sends.
    if (*kind == MenuKind::item || *kind == MenuKind::check) {
        if (auto accelerator = QV_ARG(o.optional<std::string>("accelerator"))) {
            if (!parse_accelerator(*accelerator))
                return std::unexpected(o.refusal("accelerator", fmt::format("\"{}\" is no shortcut", *accelerator)));
            node->accelerator = std::move(accelerator);
        }
        // A pick goes to the page through the handler channel {"__qvChannel": id}.
        if (const json* handler = QV_ARG(a.get("handler", false))) {
            // The order matters: looking up an absent key with [] on a const json object is
            // undefined, so `contains` must come first. {"__qvChannel": 7} passes and sets channel
            // 7.
            if (!handler->is_object() || !handler->contains("__qvChannel") || !is_count((*handler)["__qvChannel"]))
                return std::unexpected(a.refusal("handler", "not a channel"));
            node->channel = (*handler)["__qvChannel"].get<std::uint64_t>();
        }
    }
    if (*kind == MenuKind::predefined) {
        auto item = QV_ARG(o.required<std::string>("item"));
        auto predefined = parse_predefined(item);
        if (!predefined)
            return std::unexpected(o.refusal("item", fmt::format("unknown item \"{}\"", item)));
        node->predefined = *predefined;
        node->accelerator = standard_accelerator(*predefined);
        // An empty text counts as not given, so a page cannot blank the label of a standard item
        // when creating it.
        if (node->text.empty())
            node->text = std::string(default_text(*predefined));
        node->about_name = QV_ARG(o.optional<std::string>("name")).value_or("Quorvane");
    }
    std::uint32_t rid = keep(node);
    // The fallback id is the resource id in decimal, for example "5" for resource 5, so the node
    // must be registered first.
    if (node->id.empty())
        node->id = std::to_string(rid);
    if (node->has_entries()) {
        if (const json* items = QV_ARG(o.get("items", false))) {
            // Entries given at creation go through `insert`, and so meet the same checks as a
            // later append. If one is refused, the new menu is unregistered again, and the error
            // names the command `append`.
            json add { { "rid", rid }, { "items", *items } };
            if (auto added = insert(add, "append"); !added) {
                m_resources.erase(rid);
                return std::unexpected(added.error());
            }
        }
    }
    return json { { "rid", rid }, { "id", node->id } };
}

FacilityAnswer MenuBook::insert(const json& args, std::string_view where)
{
    Args a(where, args);
    auto menu = QV_ARG(resource(args));
    if (!menu->has_entries())
        return std::unexpected(fmt::format("{} {} has no entries", kind_name(menu->kind), args.value("rid", 0u)));
    const json* items = QV_ARG(a.get("items"));
    // A single id is accepted in place of a list: 7 is treated as [7].
    json list = items->is_array() ? *items : json::array({ *items });
    // Entries are collected here before the menu is touched. If the third of three ids is bad, the
    // first two are not added either.
    std::vector<std::shared_ptr<MenuNode>> adding;
    for (const auto& item : list) {
        json one { { "rid", item } };
        auto node = QV_ARG(resource(one));
        if (node->kind == MenuKind::menu)
            return std::unexpected(a.refusal("items", "a menu cannot be an entry of another"));
        // If A already holds B, putting A into B would close a loop. `contains` and `is_shown`
        // would then never finish, and the nodes would keep each other alive.
        if (node->has_entries() && contains(*node, *menu))
            return std::unexpected(a.refusal("items", "a submenu cannot be an entry of itself"));
        adding.push_back(std::move(node));
    }
    // Appending is the default. For "insert" the position is capped at the current size, so 9 in a
    // menu of three entries becomes 3 and appends. Several new entries keep their given order
    // wherever they go, "prepend" included.
    std::size_t at = menu->entries.size();
    if (where == "prepend")
        at = 0;
    else if (where == "insert")
        at = std::min<std::size_t>(QV_ARG(a.required<std::uint32_t>("position")), at);
    menu->entries.insert(menu->entries.begin() + static_cast<std::ptrdiff_t>(at), adding.begin(), adding.end());
    changed_entries(*menu);
    return nullptr;
}

FacilityAnswer MenuBook::remove(const json& args, bool at_index)
{
    Args a(at_index ? "remove_at" : "remove", args);
    auto menu = QV_ARG(resource(args));
    if (!menu->has_entries())
        return std::unexpected(fmt::format("{} {} has no entries", kind_name(menu->kind), args.value("rid", 0u)));
    auto& entries = menu->entries;
    std::shared_ptr<MenuNode> removed;
    if (at_index) {
        auto position = QV_ARG(a.required<std::uint32_t>("position"));
        // A position past the end is not an error: with three entries, 2 removes the last, while 3
        // changes nothing and returns null.
        if (position >= entries.size())
            return nullptr;
        // Holds the node across the erase, since the menu's pointer may be the last one if the
        // page has closed its id. `describe` still needs it below.
        removed = entries[position];
        entries.erase(entries.begin() + position);
    } else {
        auto item = QV_ARG(resource(args, "item"));
        // Compares node pointers and takes out the first occurrence only; a node added twice stays
        // once.
        auto it = std::find(entries.begin(), entries.end(), item);
        if (it == entries.end())
            return std::unexpected(a.refusal("item", "not an entry of this menu"));
        removed = *it;
        entries.erase(it);
    }
    changed_entries(*menu);
    // Removing by position tells the page which entry it was, with a new id if the old one had
    // been closed. Removing by item returns null, as the page named the item itself.
    return at_index ? describe(rid_of(removed), *removed) : json(nullptr);
}

FacilityAnswer MenuBook::set_shown(const json& args)
{
    auto menu = QV_ARG(resource(args));
    if (menu->kind != MenuKind::menu)
        return std::unexpected(fmt::format("{} {} is not a menu", kind_name(menu->kind), args.value("rid", 0u)));
    // This pointer is separate from the resource map, so the bar keeps its menu after the page
    // closes the id or `release_all` empties the map.
    m_shown = std::move(menu);
    m_view.show(m_shown);
    return nullptr;
}

// Returns a shared pointer, so the node stays alive while the command works on it even if its map
// entry goes. `key` lets `remove` look up its "item" the same way as its "rid".
Expected<std::shared_ptr<MenuNode>, std::string> MenuBook::resource(const json& args, std::string_view key) const
{
    Args a("menu", args);
    auto rid = QV_ARG(a.required<std::uint32_t>(key));
    auto it = m_resources.find(rid);
    if (it == m_resources.end())
        return std::unexpected(fmt::format("resource id {} is invalid", rid));
    return it->second;
}

std::uint32_t MenuBook::keep(std::shared_ptr<MenuNode> node)
{
    // Numbers start at 1 and keep rising after an erase or `release_all`. Short of the counter
    // wrapping, an id left over from an earlier page finds nothing instead of another node.
    std::uint32_t rid = m_next_rid++;
    m_resources.emplace(rid, std::move(node));
    return rid;
}

// Searches the whole map by node, since nodes do not store their ids. A node without an id, such
// as an entry of the default menu or one the page has closed, is registered on the spot.
std::uint32_t MenuBook::rid_of(const std::shared_ptr<MenuNode>& node)
{
    for (const auto& [rid, held] : m_resources)
        if (held == node)
            return rid;
    return keep(node);
}

json MenuBook::describe(std::uint32_t rid, const MenuNode& node) const
{
    return json { { "rid", rid }, { "kind", kind_name(node.kind) }, { "id", node.id } };
}

bool MenuBook::is_shown(const MenuNode& node) const
{
    if (!m_shown)
        return false;
    // Walks the shown tree with its own stack and compares addresses. A submenu placed in two
    // menus is visited twice, which is harmless, and the walk ends because `insert` admits no
    // cycles.
    std::vector<const MenuNode*> stack { m_shown.get() };
    while (!stack.empty()) {
        const MenuNode* menu = stack.back();
        stack.pop_back();
        if (menu == &node)
            return true;
        for (const auto& e : menu->entries)
            stack.push_back(e.get());
    }
    return false;
}

void MenuBook::changed_entries(const MenuNode& node)
{
    // Passes the shown root again even when the change is deep in a submenu: the view gets the
    // whole tree, not the difference.
    if (is_shown(node))
        m_view.show(m_shown);
}

} // namespace quorvane::shell
