/*
 * Checks the menu code in two layers: the text form of keyboard shortcuts, and the book that holds
 * the page's menus. The book takes named calls with JSON arguments, hands out numeric handles for
 * what it creates, and passes the visible results on to a view. A recording view stands in for the
 * window, so tests build items first, put them in submenus and a menu, make that the application
 * menu, and then compare what the view received. The book and the view share the same menu nodes,
 * so later changes can be read through the tree shown earlier.
 */
#include "app/shell/menu_bar.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::shell {
namespace {

using nlohmann::json;

// One shortcut text and its parsed form; an empty expectation means that the text must be refused.
struct AcceleratorCase {
    std::string text;
    std::optional<Accelerator> expected;
};

TEST(MenuAccelerator, ReadsTheShortcutGrammarIntoGtkKeysAndMasks)
{
    // GTK's name for Alt is MOD1, and the grammar's Meta is its Super modifier.
    const unsigned ctrl = GDK_CONTROL_MASK, alt = GDK_MOD1_MASK, shift = GDK_SHIFT_MASK, super = GDK_SUPER_MASK;
    // The order of modifiers in the text has no effect: the first two cases give the same value.
    // Letters map to the lower-case key even when Shift is held, with Shift kept in the mask.
    // Function keys may stand alone, while a letter needs a modifier other than Shift.
    const std::vector<AcceleratorCase> cases {
        { "Ctrl+Shift+D", Accelerator { GDK_KEY_d, ctrl | shift } },
        { "Shift+Ctrl+D", Accelerator { GDK_KEY_d, ctrl | shift } },
        { "Ctrl+Alt+Shift+W", Accelerator { GDK_KEY_w, ctrl | alt | shift } },
        { "Shift+Meta+W", Accelerator { GDK_KEY_w, shift | super } },
        { "Alt+1", Accelerator { GDK_KEY_1, alt } },
        { "Ctrl+Tab", Accelerator { GDK_KEY_Tab, ctrl } },
        { "Ctrl+PageDown", Accelerator { GDK_KEY_Page_Down, ctrl } },
        { "Ctrl+Shift+BracketRight", Accelerator { GDK_KEY_bracketright, ctrl | shift } },
        { "Ctrl+Alt+Shift+Equal", Accelerator { GDK_KEY_equal, ctrl | alt | shift } },
        { "Ctrl+Comma", Accelerator { GDK_KEY_comma, ctrl } },
        { "Ctrl+Shift+Enter", Accelerator { GDK_KEY_Return, ctrl | shift } },
        { "Alt+Shift+ArrowUp", Accelerator { GDK_KEY_Up, alt | shift } },
        { "Ctrl+Quote", Accelerator { GDK_KEY_apostrophe, ctrl } },
        { "Ctrl+Backquote", Accelerator { GDK_KEY_grave, ctrl } },
        { "F5", Accelerator { GDK_KEY_F5, 0 } },
        { "Shift+F12", Accelerator { GDK_KEY_F12, shift } },
        { "F10", Accelerator { GDK_KEY_F10, 0 } },
        // Not shortcuts: no Ctrl, Alt or Meta; lower case; unknown names; doubled modifiers.
        { "Shift+A", std::nullopt },
        { "A", std::nullopt },
        { "Ctrl+a", std::nullopt },
        { "ctrl+A", std::nullopt },
        { "Ctrl+Ctrl+A", std::nullopt },
        { "Ctrl+F13", std::nullopt },
        { "Ctrl+F0", std::nullopt },
        { "Ctrl+F1x", std::nullopt },
        { "Ctrl+", std::nullopt },
        { "", std::nullopt },
        { "Cmd+Q", std::nullopt },
        { "Ctrl+Shift+[", std::nullopt },
        { "Ctrl++A", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_accelerator(c.text), c.expected);
    }
}

TEST(MenuAccelerator, WritesBackTheNormalForm)
{
    // These texts already have their modifiers in the normal order of Ctrl, Alt, Shift, Meta, so
    // parsing and writing must give back the identical string.
    for (std::string text : { "Ctrl+Shift+D", "Ctrl+Alt+Shift+Meta+PageUp", "Alt+9", "F1", "Ctrl+Shift+BracketLeft",
             "Ctrl+Alt+Shift+Slash", "Meta+Space" }) {
        SCOPED_TRACE(text);
        auto accelerator = parse_accelerator(text);
        ASSERT_TRUE(accelerator);
        EXPECT_EQ(accelerator_text(*accelerator), text);
    }
    // A text in another order is accepted when parsed but comes out in the normal order, so two
    // spellings of one shortcut can be compared by their written form.
    EXPECT_EQ(parse_accelerator("Shift+Ctrl+T").and_then(accelerator_text), "Ctrl+Shift+T");
    // GTK may report a letter in upper case; it names the same key.
    EXPECT_EQ(accelerator_text({ GDK_KEY_D, GDK_CONTROL_MASK }), "Ctrl+D");
    // A key that GTK can report but the grammar has no name for gives no text, rather than a text
    // that could not be parsed again.
    EXPECT_EQ(accelerator_text({ GDK_KEY_udiaeresis, GDK_CONTROL_MASK }), std::nullopt);
}

// Records what the books ask of the window.
class RecordingView final : public MenuView {
public:
    void show(std::shared_ptr<MenuNode> root) override
    {
        // Shared ownership keeps the tree alive here even after the book drops its handles, and
        // lets tests see changes made to the nodes later.
        shown = std::move(root);
        ++shows;
    }
    // The id is added once per call, so repeated changes of one item can be counted.
    void update(const MenuNode& node) override { updates.push_back(node.id); }
    void popup(std::shared_ptr<MenuNode> menu) override { popups.push_back(menu->text); }
    void send_pick(std::uint64_t channel, const std::string& id) override { picks.emplace_back(channel, id); }

    std::shared_ptr<MenuNode> shown;
    int shows = 0;
    std::vector<std::string> updates;
    std::vector<std::string> popups;
    std::vector<std::pair<std::uint64_t, std::string>> picks;
};

class MenuBookTest : public testing::Test {
protected:
    // Makes a call that is expected to succeed. A refusal marks the test as failed but does not
    // stop it; the caller then gets a null value.
    json ok(std::string_view name, const json& args)
    {
        auto answer = book.call(name, args);
        EXPECT_TRUE(answer) << name << ": " << (answer ? "" : answer.error());
        return answer ? *answer : json();
    }

    // The counterpart for calls that must fail: it returns the error text, or an empty string if
    // the call was wrongly accepted, so that a search for the expected words fails too.
    std::string refused(std::string_view name, const json& args)
    {
        auto answer = book.call(name, args);
        EXPECT_FALSE(answer) << name << " answered " << (answer ? answer->dump() : "");
        return answer ? "" : answer.error();
    }

    // Creates an ordinary item whose picks are to go to channel 77, and returns its handle.
    std::uint32_t item(std::string id, std::string text, json extra = json::object())
    {
        json options { { "id", id }, { "text", text } };
        // The extra options are merged last, so they would replace the id or text given above if
        // they used the same keys.
        options.update(extra);
        return ok("menu|new",
            { { "kind", "MenuItem" }, { "options", options }, { "handler", { { "__qvChannel", 77 } } } })["rid"];
    }

    // Takes the handles of entries that exist already, so menus are built from the leaves upwards.
    std::uint32_t submenu(std::string text, std::vector<std::uint32_t> items)
    {
        return ok(
            "menu|new", { { "kind", "Submenu" }, { "options", { { "text", text }, { "items", items } } } })["rid"];
    }

    std::uint32_t menu(std::vector<std::uint32_t> items)
    {
        return ok("menu|new", { { "kind", "Menu" }, { "options", { { "items", items } } } })["rid"];
    }

    RecordingView view;
    // The book works on the view it is given here. Members are built in order of declaration and
    // destroyed in reverse, so the view has to stay above the book to outlive it.
    MenuBook book { view };
};

TEST_F(MenuBookTest, BuildsTheTreeTheWindowShowsAndReportsPicksToTheChannel)
{
    auto split = item("pane.splitRight", "Split pane right", { { "accelerator", "Ctrl+Shift+D" } });
    auto separator = ok("menu|new", { { "kind", "Predefined" }, { "options", { { "item", "Separator" } } } })["rid"];
    auto copy = ok(
        "menu|new", { { "kind", "Predefined" }, { "options", { { "item", "Copy" }, { "text", "Copy" } } } })["rid"];
    auto file = submenu("File", { split, separator, copy });
    auto bar = menu({ file });
    ok("menu|set_as_app_menu", { { "rid", bar } });

    ASSERT_TRUE(view.shown);
    ASSERT_EQ(view.shown->entries.size(), 1u);
    // This is the first submenu's list of entries, since the menu itself holds just "File".
    const auto& entries = view.shown->entries[0]->entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->text, "Split pane right");
    EXPECT_EQ(entries[0]->accelerator, "Ctrl+Shift+D");
    EXPECT_EQ(entries[1]->predefined, Predefined::separator);
    EXPECT_EQ(entries[2]->predefined, Predefined::copy);

    // Plays the part of the user choosing the item. The channel, 77, comes from the handler that
    // item() passed in, and the id tells the page which item it was.
    book.picked(*entries[0]);
    EXPECT_EQ(view.picks, (std::vector<std::pair<std::uint64_t, std::string>> { { 77, "pane.splitRight" } }));

    // The page keeps handles to what it made, and lists entries with theirs.
    auto listed = ok("menu|items", { { "rid", file } });
    ASSERT_EQ(listed.size(), 3u);
    // The whole object is compared, so a listed entry must have these three fields and no others,
    // and the handle must be the one given out at creation.
    EXPECT_EQ(listed[0], (json { { "rid", split }, { "kind", "MenuItem" }, { "id", "pane.splitRight" } }));
    EXPECT_EQ(ok("menu|get", { { "rid", file }, { "id", "pane.splitRight" } })["rid"], split);
    // An id that is not in the menu is answered with null; it is not an error.
    EXPECT_EQ(ok("menu|get", { { "rid", file }, { "id", "nothing" } }), nullptr);
}

TEST_F(MenuBookTest, ChangesOfShownItemsReachTheWindowOneByOne)
{
    auto close = item("tab.close", "Close tab");
    auto loose = item("loose", "Not in the menu");
    auto bar = menu({ submenu("File", { close }) });
    ok("menu|set_as_app_menu", { { "rid", bar } });
    // Taken after the menu is first shown, so the checks below count just the redraws that follow.
    int shows = view.shows;

    ok("menu|set_enabled", { { "rid", close }, { "enabled", false } });
    EXPECT_EQ(ok("menu|is_enabled", { { "rid", close } }), false);
    ok("menu|set_accelerator", { { "rid", close }, { "accelerator", "Ctrl+Alt+Shift+W" } });
    // Null removes the shortcut; it is a valid value and not a missing argument.
    ok("menu|set_accelerator", { { "rid", close }, { "accelerator", nullptr } });
    ok("menu|set_text", { { "rid", close }, { "text", "Fermer" } });
    EXPECT_EQ(ok("menu|text", { { "rid", close } }), "Fermer");
    ok("menu|set_enabled", { { "rid", loose }, { "enabled", false } });

    // The four entries come from one change of the enabled state, two of the shortcut and one of
    // the text. The change to the loose item adds none, because that item is not in the shown
    // tree.
    EXPECT_EQ(view.updates, (std::vector<std::string> { "tab.close", "tab.close", "tab.close", "tab.close" }));
    EXPECT_EQ(view.shows, shows) << "a change of one item must not rebuild the bar";
    // Read from the tree handed over at the start: the changes above reached these very nodes,
    // with no second tree being sent.
    auto& shown_item = *view.shown->entries[0]->entries[0];
    EXPECT_FALSE(shown_item.enabled);
    EXPECT_EQ(shown_item.accelerator, std::nullopt);

    // A change of the entries of a shown menu redraws it; an unshown menu's does not.
    auto other = submenu("Other", {});
    ok("menu|append", { { "rid", other }, { "items", { loose } } });
    EXPECT_EQ(view.shows, shows);
    // The submenu joins the shown bar here with its entry already inside, and the whole step costs
    // one redraw.
    ok("menu|append", { { "rid", bar }, { "items", { other } } });
    EXPECT_EQ(view.shows, shows + 1);
}

TEST_F(MenuBookTest, InsertsAndRemovesAtPositions)
{
    auto a = item("a", "A"), b = item("b", "B"), c = item("c", "C"), d = item("d", "D");
    auto sub = submenu("S", { b });
    // The entry is given as a single handle instead of a list, and that form has to work as well.
    ok("menu|prepend", { { "rid", sub }, { "items", a } });
    ok("menu|append", { { "rid", sub }, { "items", { d } } });
    // Positions count from zero. The entries are a, b, d at this point, so position 2 puts c
    // between b and d.
    ok("menu|insert", { { "rid", sub }, { "items", { c } }, { "position", 2 } });
    auto ids = [&] {
        std::string out;
        for (const auto& e : ok("menu|items", { { "rid", sub } }))
            out += e["id"].get<std::string>();
        return out;
    };
    EXPECT_EQ(ids(), "abcd");
    EXPECT_EQ(ok("menu|remove_at", { { "rid", sub }, { "position", 1 } })["id"], "b");
    // A position past the end is answered with null and changes nothing, whereas removing an item
    // that is no longer in the menu, as at the end of this test, is an error.
    EXPECT_EQ(ok("menu|remove_at", { { "rid", sub }, { "position", 9 } }), nullptr);
    ok("menu|remove", { { "rid", sub }, { "item", d } });
    EXPECT_EQ(ids(), "ac");
    EXPECT_NE(refused("menu|remove", { { "rid", sub }, { "item", d } }), "");
}

TEST_F(MenuBookTest, RefusesBadCallsWithATextAndChangesNothing)
{
    auto leaf = item("leaf", "Leaf");
    auto inner = submenu("Inner", { leaf });
    auto outer = submenu("Outer", { inner });
    auto bar = menu({ outer });
    // One refused call and a fragment that its error text must contain.
    struct Case {
        std::string name;
        json args;
        std::string says;
    };
    // Inner sits inside outer, so appending outer to inner would close a loop through two levels;
    // the next case tries the direct loop of a menu in itself. The handles 999 and 4242 were not
    // given out by this test.
    const std::vector<Case> cases {
        { "menu|new", { { "kind", "Window" } }, "unknown kind" },
        { "menu|new", { { "kind", "MenuItem" }, { "options", { { "text", 5 } } } }, "`text`" },
        { "menu|new", { { "kind", "MenuItem" }, { "options", { { "accelerator", "Ctrl+a" } } } }, "no shortcut" },
        { "menu|new", { { "kind", "MenuItem" }, { "handler", 12 } }, "not a channel" },
        { "menu|new", { { "kind", "Predefined" }, { "options", { { "item", "Print" } } } }, "unknown item" },
        { "menu|new", { { "kind", "Submenu" }, { "options", { { "items", { 999 } } } } }, "invalid" },
        { "menu|append", { { "rid", inner }, { "items", { outer } } }, "itself" },
        { "menu|append", { { "rid", inner }, { "items", { inner } } }, "itself" },
        { "menu|append", { { "rid", inner }, { "items", { bar } } }, "menu cannot" },
        { "menu|append", { { "rid", leaf }, { "items", { inner } } }, "no entries" },
        { "menu|append", { { "rid", "x" }, { "items", { leaf } } }, "`rid`" },
        { "menu|set_enabled", { { "rid", 4242 }, { "enabled", true } }, "invalid" },
        { "menu|set_enabled", { { "rid", leaf }, { "enabled", "yes" } }, "not a boolean" },
        { "menu|set_accelerator", { { "rid", leaf }, { "accelerator", "Shift+A" } }, "no shortcut" },
        { "menu|set_accelerator", { { "rid", inner }, { "accelerator", "Ctrl+Q" } }, "no accelerator" },
        { "menu|set_checked", { { "rid", leaf }, { "checked", true } }, "no check mark" },
        { "menu|set_as_app_menu", { { "rid", inner } }, "not a menu" },
        { "menu|set_icon", { { "rid", leaf } }, "not supported" },
        { "menu|exit_app", { { "rid", leaf } }, "not allowed" },
    };
    // The count is compared after the refused calls, so a creation that fails halfway must not
    // leave a handle behind.
    auto before = book.resource_count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.args.dump());
        EXPECT_NE(refused(c.name, c.args).find(c.says), std::string::npos);
    }
    EXPECT_EQ(book.resource_count(), before);
    // Inner still has just the leaf it was built with, although three of the calls above tried to
    // append to it.
    EXPECT_EQ(ok("menu|items", { { "rid", inner } }).size(), 1u);
    EXPECT_FALSE(view.shown);
}

TEST_F(MenuBookTest, ClosedHandlesGoButTheShownMenuStays)
{
    auto leaf = item("leaf", "Leaf");
    auto bar = menu({ submenu("File", { leaf }) });
    ok("menu|set_as_app_menu", { { "rid", bar } });
    ok("resources|close", { { "rid", leaf } });
    // Closing a handle that is already closed must succeed quietly, since ok() fails the test on
    // an error.
    ok("resources|close", { { "rid", leaf } });
    EXPECT_NE(
        refused("menu|set_enabled", { { "rid", leaf }, { "enabled", false } }).find("invalid"), std::string::npos);
    // The item is still in the menu, and listing gives it a new handle.
    auto listed = ok("menu|items", { { "rid", ok("menu|items", { { "rid", bar } })[0]["rid"] } });
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed[0]["rid"], leaf);
    ok("menu|set_enabled", { { "rid", listed[0]["rid"] }, { "enabled", false } });
    // The change made through the new handle is reported for the same shown item, so a handle is
    // just a way to reach the node and not the node itself.
    EXPECT_EQ(view.updates, std::vector<std::string> { "leaf" });

    // Drops the remaining handles at once. The tree stays complete because the view and the parent
    // nodes still hold it.
    book.release_all();
    EXPECT_EQ(book.resource_count(), 0u);
    ASSERT_TRUE(view.shown);
    EXPECT_EQ(view.shown->entries[0]->entries[0]->id, "leaf");
}

TEST_F(MenuBookTest, CheckItemsFlipOnAPick)
{
    auto check = ok("menu|new",
        { { "kind", "Check" }, { "options", { { "id", "wrap" }, { "text", "Wrap" }, { "checked", true } } },
            { "handler", { { "__qvChannel", 5 } } } })["rid"];
    ok("menu|set_as_app_menu", { { "rid", menu({ submenu("View", { check }) }) } });
    auto& node = *view.shown->entries[0]->entries[0];
    book.picked(node);
    // The item starts checked, so one pick makes it unchecked. The pick is made on the shown node
    // and the state is read back by handle, which shows that both reach the same item.
    EXPECT_EQ(ok("menu|is_checked", { { "rid", check } }), false);
    EXPECT_EQ(view.picks.size(), 1u);
}

TEST(MenuBookDefault, OffersTheEditingAndWindowItemsBeforeThePageBuildsItsOwn)
{
    RecordingView view;
    MenuBook book(view);
    auto root = book.default_menu();
    std::vector<Predefined> kinds;
    // The default menu has the same two-level shape as the page's menus, so the items are gathered
    // from inside its submenus.
    for (const auto& sub : root->entries)
        for (const auto& e : sub->entries)
            kinds.push_back(e->predefined);
    for (auto wanted : { Predefined::quit, Predefined::copy, Predefined::paste, Predefined::select_all,
             Predefined::minimize, Predefined::maximize })
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), wanted), kinds.end());
    // An item that this platform does not show must not be offered by default. The names are still
    // understood when parsed: BringAllToFront is read without asking whether it would be shown.
    for (auto kind : kinds)
        EXPECT_TRUE(shown_on_this_platform(kind));
    EXPECT_FALSE(shown_on_this_platform(Predefined::services));
    EXPECT_EQ(parse_predefined("BringAllToFront"), Predefined::bring_all_to_front);
}

} // namespace
} // namespace quorvane::shell
