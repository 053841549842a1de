/*
 * Exercises the edits made to a Codex TOML config: registering and unregistering the server table,
 * and adding and dropping the notify key. Each edit takes the whole text and returns the new text
 * with an outcome, so tests chain them by passing one result's text to the next call. Expected
 * texts are mostly built by substituting one piece of the input, which means that comments,
 * spacing and foreign settings are compared byte for byte as well. The last test covers the
 * scanner that splits a file into statements with byte spans.
 */
#include "memory/agents/codex_config.h"

#include "memory/agents/toml_edit.h"

#include <gtest/gtest.h>

namespace quorvane::agent_config {
namespace {

// The same path is spelled out in new_block and in the expected notify lines, so a change here has
// to be made there too.
constexpr std::string_view program = "/usr/local/bin/quorvane-memory";

// Comments, odd spacing, a multi-line notify of another program, another server, an older
// registration and a trailing comment without a final line feed.
constexpr std::string_view user_file = "# codex settings\r\n"
                                       "model = \"o3\"   # the model\n"
                                       "approval_policy=\"on-request\"\n"
                                       "\n"
                                       "notify = [\n"
                                       "  \"terminal-notifier\",   # the notifier\n"
                                       "  \"-title\", 'Codex',\n"
                                       "]  # after\n"
                                       "\n"
                                       "[mcp_servers.other]\n"
                                       "command = \"other-server\"\n"
                                       "args = [ \"--flag\" ]\n"
                                       "\n"
                                       "# ours, from last year\n"
                                       "[mcp_servers.quorvane-memory]\n"
                                       "command = \"/old/quorvane-memory\"\n"
                                       "args = [\"serve\"]\n"
                                       "[mcp_servers.quorvane-memory.env]\n"
                                       "X = \"1\"\n"
                                       "\n"
                                       "[profiles.fast]\n"
                                       "model   =   \"o4-mini\"\n"
                                       "when = 1979-05-27 07:32:00Z\n"
                                       "text = \"\"\"\n"
                                       "[not.a.header]\n"
                                       "\"\"\"\n"
                                       "# trailing comment";

// Swaps the first occurrence only. A missing piece fails the test at once, because returning the
// text unchanged without a word would let a comparison pass or fail for the wrong reason after
// user_file is edited.
std::string replace(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out(text);
    auto at = out.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        out.replace(at, from.size(), to);
    return out;
}

// Starts at the header and ends with a single line feed. Blank lines around the table are not part
// of it; each expected text adds the ones it needs.
constexpr std::string_view new_block = "[mcp_servers.quorvane-memory]\n"
                                       "command = \"/usr/local/bin/quorvane-memory\"\n"
                                       "args = [\"serve\"]\n"
                                       "env_vars = [\"QUORVANE_FOLD_ID\", \"QUORVANE_FOLD_MEMBER\", "
                                       "\"QUORVANE_SESSION_ID\", \"QUORVANE_AGENT\"]\n";

// Must stay byte for byte a piece of user_file, since replace searches for it there. It takes in
// the env sub-table but neither the comment above the header nor the blank line after X.
constexpr std::string_view old_block = "[mcp_servers.quorvane-memory]\n"
                                       "command = \"/old/quorvane-memory\"\n"
                                       "args = [\"serve\"]\n"
                                       "[mcp_servers.quorvane-memory.env]\n"
                                       "X = \"1\"\n";

// The old env sub-table goes together with its parent, while the comment above the header and the
// blank line below remain where they were.
TEST(CodexConfig, RegisterReplacesOnlyTheOldTableInPlace)
{
    auto edit = codex::register_server(user_file, program);
    ASSERT_TRUE(edit) << edit.error().display();
    EXPECT_EQ(edit->outcome, ConfigChange::updated);
    EXPECT_EQ(edit->text, replace(user_file, old_block, new_block));

    // Registering the result again must change nothing, so a repeated install does not keep
    // rewriting the file.
    auto again = codex::register_server(edit->text, program);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->outcome, ConfigChange::unchanged);
    EXPECT_EQ(again->text, edit->text);
    EXPECT_TRUE(codex::registered(edit->text));
}

TEST(CodexConfig, NewTableGoesAfterTheOtherServers)
{
    // Takes out the blank line and the comment along with the table, leaving the other server
    // followed directly by the blank line and [profiles.fast].
    std::string const without
        = replace(user_file, std::string("\n# ours, from last year\n") + std::string(old_block), "");
    auto edit = codex::register_server(without, program);
    ASSERT_TRUE(edit) << edit.error().display();
    EXPECT_EQ(edit->outcome, ConfigChange::added);
    // The table is expected right behind the last key of the other server, with one blank line put
    // before it. The blank line that already stood there then separates it from [profiles.fast],
    // so none is added after it.
    EXPECT_EQ(edit->text,
        replace(without, "args = [ \"--flag\" ]\n", std::string("args = [ \"--flag\" ]\n\n") + std::string(new_block)));
}

TEST(CodexConfig, RegisterInSmallFiles)
{
    struct Case {
        std::string text;
        std::string expected;
        ConfigChange change;
    };
    std::string const block(new_block);
    // In the second row the text has no final line feed: one is added to end the model line,
    // another makes the blank line, and the block loses its own last byte so that the file still
    // ends without one.
    std::vector<Case> const cases {
        { "", block, ConfigChange::added },
        // A file without a final line ending stays without one; trailing blank lines stay last.
        { "model = \"o3\"", "model = \"o3\"\n\n" + block.substr(0, block.size() - 1), ConfigChange::added },
        { "model = \"o3\"\n\n", "model = \"o3\"\n\n" + block + "\n", ConfigChange::added },
        // Dotted keys of the root are moved out whole, and the table goes to the end.
        { "mcp_servers.quorvane-memory.command = \"x\"\nmodel = 1\n", "model = 1\n\n" + block, ConfigChange::updated },
        { "[mcp_servers]\nquorvane-memory = { command = \"x\" }\nother.command = \"y\"\n",
            "[mcp_servers]\nother.command = \"y\"\n\n" + block, ConfigChange::updated },
        // Right command and variables, extra keys: current.
        { "[mcp_servers.\"quorvane-memory\"]\ncommand = \"/usr/local/bin/quorvane-memory\"\nargs = []\nx = 1\n"
          "env_vars = [\"QUORVANE_AGENT\", \"QUORVANE_SESSION_ID\", \"QUORVANE_FOLD_MEMBER\", \"QUORVANE_FOLD_ID\", "
          "\"Y\"]\n",
            "", ConfigChange::unchanged },
        { "[[mcp_servers.quorvane-memory]]\ncommand = \"x\"\n", block, ConfigChange::updated },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto edit = codex::register_server(c.text, program);
        ASSERT_TRUE(edit) << edit.error().display();
        EXPECT_EQ(edit->outcome, c.change);
        // Rows marked unchanged leave expected empty, and their result is compared with the input
        // itself.
        EXPECT_EQ(edit->text, c.change == ConfigChange::unchanged ? c.text : c.expected);
    }
}

// An inline mcp_servers table is valid TOML but is still refused, just like a number in that
// place. The display form carries the "config error: " prefix, while the text member holds the
// message without it.
TEST(CodexConfig, RefusedShapes)
{
    auto inline_table = codex::register_server("mcp_servers = { other = { command = \"x\" } }\n", program);
    ASSERT_FALSE(inline_table);
    EXPECT_EQ(inline_table.error().display(), "config error: mcp_servers is not a table");
    auto not_table = codex::unregister("mcp_servers = 3\n");
    ASSERT_FALSE(not_table);
    EXPECT_EQ(not_table.error().text, "mcp_servers is not a table");
    auto broken = codex::register_server("model = \n", program);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().code(), "config");
    EXPECT_TRUE(broken.error().text.starts_with("not valid TOML: ")) << broken.error().text;
    // The parser's position has to survive into the message so that a user can find the broken
    // line.
    EXPECT_NE(broken.error().text.find("line 1"), std::string::npos) << broken.error().text;
}

// The comment above the table stays behind, because only the table with its sub-table is cut out.
// A second run on the result finds nothing and returns the text as it is.
TEST(CodexConfig, UnregisterTakesOutOnlyItsLines)
{
    auto edit = codex::unregister(user_file);
    ASSERT_TRUE(edit) << edit.error().display();
    EXPECT_EQ(edit->outcome, ConfigChange::removed);
    EXPECT_EQ(edit->text, replace(user_file, old_block, ""));
    auto nothing = codex::unregister(edit->text);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->outcome, ConfigChange::unchanged);
    EXPECT_EQ(nothing->text, edit->text);
}

TEST(CodexConfig, NotifyOfAnotherProgramIsLeftAlone)
{
    auto edit = codex::add_notify(user_file, program);
    ASSERT_TRUE(edit);
    // The outcome carries the foreign command as its array elements joined with blanks, without
    // the quotes or the comment between them.
    EXPECT_EQ(edit->outcome, (HookOutcome { HookOutcome::Kind::skipped, "terminal-notifier -title Codex" }));
    EXPECT_EQ(edit->text, user_file);

    // An empty array also counts as somebody else's setting: it is skipped, not filled in, and the
    // reported command is empty.
    auto empty = codex::add_notify("notify = []\n", program);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->outcome, (HookOutcome { HookOutcome::Kind::skipped, "" }));
    auto dropped = codex::drop_notify(user_file);
    ASSERT_TRUE(dropped);
    // For drop_notify the outcome is a plain yes or no, and here it is false because the notify
    // belongs to another program.
    EXPECT_FALSE(dropped->outcome);
    EXPECT_EQ(dropped->text, user_file);
}

TEST(CodexConfig, OwnNotifyIsReplacedInPlaceAndDropped)
{
    // Turns the foreign notify into one of this program's own under an older path. It must be
    // recognised although that path differs from the one being installed.
    std::string const ours = replace(user_file, "\"terminal-notifier\",   # the notifier\n  \"-title\", 'Codex',\n",
        "\"/old/quorvane-memory\",\n  \"signal\", 'idle',\n");
    auto edit = codex::add_notify(ours, program);
    ASSERT_TRUE(edit) << edit.error().display();
    EXPECT_EQ(edit->outcome.kind, HookOutcome::Kind::replaced);
    // Only the array value is rewritten, from bracket to bracket. The multi-line form collapses
    // into one line and the "# after" comment behind it is kept.
    EXPECT_EQ(edit->text,
        replace(ours, "[\n  \"/old/quorvane-memory\",\n  \"signal\", 'idle',\n]",
            "[\"/usr/local/bin/quorvane-memory\", \"signal\", \"idle\"]"));
    auto current = codex::add_notify(edit->text, program);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->outcome.kind, HookOutcome::Kind::current);

    auto dropped = codex::drop_notify(edit->text);
    ASSERT_TRUE(dropped);
    // Dropping, unlike replacing, removes the whole statement including its trailing comment.
    EXPECT_TRUE(dropped->outcome);
    // Alone between blank lines, it takes one of them along.
    EXPECT_EQ(dropped->text,
        replace(edit->text, "\nnotify = [\"/usr/local/bin/quorvane-memory\", \"signal\", \"idle\"]  # after\n", ""));
}

// In TOML a key written below a table header belongs to that table, so a new top-level notify has
// to land above the first header. A comment directly above that header stays attached to it: in
// the "# about tui" row the new line goes in before the comment, not between comment and header.
TEST(CodexConfig, NewNotifyGoesAtTheEndOfTheTopLevelKeys)
{
    // Ends with a line feed, which the row without a final line ending cuts off again.
    std::string const line = "notify = [\"/usr/local/bin/quorvane-memory\", \"signal\", \"idle\"]\n";
    struct Case {
        std::string text;
        std::string expected;
    };
    std::vector<Case> const cases {
        { "", line },
        { "model = 1\n\n[tui]\nx = 1\n", "model = 1\n" + line + "\n[tui]\nx = 1\n" },
        { "# top\n\n# about tui\n[tui]\nx = 1\n", "# top\n\n" + line + "\n# about tui\n[tui]\nx = 1\n" },
        { "model = 1", "model = 1\n" + line.substr(0, line.size() - 1) },
        // A notify that is no array is replaced; one defined as a table is moved to the top level.
        { "notify = \"x\" # keep\n", "notify = [\"/usr/local/bin/quorvane-memory\", \"signal\", \"idle\"] # keep\n" },
        { "a = 1\n[notify]\nx = 1\n", "a = 1\n" + line },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto edit = codex::add_notify(c.text, program);
        ASSERT_TRUE(edit) << edit.error().display();
        // The rows that overwrite a string or a table are also reported as added; replaced is the
        // outcome for an array that already ran this program.
        EXPECT_EQ(edit->outcome.kind, HookOutcome::Kind::added);
        EXPECT_EQ(edit->text, c.expected);
    }
}

// Puts a carriage return before every line feed, so "a\n" becomes "a\r\n". The input must use bare
// line feeds, as existing pairs would end up with two carriage returns.
std::string with_crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Uninstalling has no record of what the file looked like before, only the installed text. Blank
// lines and line endings added by the install must therefore be recognisable from that text alone,
// or the original bytes could not come back.
TEST(CodexConfig, InstallThenUninstallGivesBackTheOriginalBytes)
{
    std::vector<std::string> const originals {
        "",
        "\n\n",
        "model = \"o3\"\n",
        "model = \"o3\"",
        "model = \"o3\"\n\n",
        "# my config\n",
        "# my config",
        "# my config\n\n# about tui\n[tui]\nx = 1\n",
        "[projects.\"/x\"]\ntrust_level = \"trusted\"\n",
        "model = \"o3\"\n\n[mcp_servers.other]\ncommand = \"x\"\n\n[tui]\nx = 1\n",
        "model = \"o3\"\n\n[mcp_servers.other]\ncommand = \"x\"\n# about tui\n[tui]\nx = 1\n",
        "[mcp_servers.other]\ncommand = \"x\"",
    };
    for (const auto& lf : originals) {
        // Runs each text with both line endings. For texts without a line feed the two are
        // identical.
        for (const auto& original : { lf, with_crlf(lf) }) {
            SCOPED_TRACE(original);
            auto registered = codex::register_server(original, program);
            ASSERT_TRUE(registered) << registered.error().display();
            // Works on the registered text, so notify is inserted above a server table that is
            // already there. The removal below takes the server out first as well, so it is not
            // the mirror image of the install.
            auto notified = codex::add_notify(registered->text, program);
            ASSERT_TRUE(notified) << notified.error().display();
            std::string const installed = notified->text;
            ASSERT_TRUE(codex::registered(installed));
            if (original.find("\r\n") != std::string::npos) {
                // Every line feed in the installed text must follow a carriage return, including
                // those of inserted lines. The check on at keeps a line feed at index 0 from
                // reading before the start.
                for (std::size_t at = installed.find('\n'); at != std::string::npos; at = installed.find('\n', at + 1))
                    EXPECT_TRUE(at > 0 && installed[at - 1] == '\r')
                        << "a bare line feed at " << at << " in " << installed;
            }
            auto unregistered = codex::unregister(installed);
            ASSERT_TRUE(unregistered) << unregistered.error().display();
            auto dropped = codex::drop_notify(unregistered->text);
            ASSERT_TRUE(dropped) << dropped.error().display();
            EXPECT_EQ(dropped->text, original);
        }
    }
}

// The path is one array element, so a blank inside it needs no further quoting.
TEST(CodexConfig, PathWithBlanksStaysUnquotedInNotify)
{
    auto edit = codex::add_notify("", "/Applications/My Tools/quorvane-memory");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text, "notify = [\"/Applications/My Tools/quorvane-memory\", \"signal\", \"idle\"]\n");
    auto quoted = codex::register_server("", "C:\\a \"b\"");
    ASSERT_TRUE(quoted) << quoted.error().display();
    // The path C:\a "b" must appear in the TOML string with its backslash doubled and each quote
    // escaped.
    EXPECT_NE(quoted->text.find("command = \"C:\\\\a \\\"b\\\"\"\n"), std::string::npos) << quoted->text;
}

// The state depends on the forwarded variables, not on the command: a table with just a command is
// not registered, while one with just the complete env_vars is. Text that is not TOML gives false
// instead of an error.
TEST(CodexConfig, RegistrationState)
{
    EXPECT_FALSE(codex::registered(""));
    EXPECT_FALSE(codex::registered("[mcp_servers.quorvane-memory]\ncommand = \"x\"\n"));
    EXPECT_TRUE(codex::registered("[mcp_servers.quorvane-memory]\nenv_vars = [\"QUORVANE_FOLD_ID\", "
                                  "\"QUORVANE_FOLD_MEMBER\", \"QUORVANE_SESSION_ID\", \"QUORVANE_AGENT\"]\n"));
    EXPECT_FALSE(codex::registered("not toml ="));
}

TEST(TomlScan, StatementsAndTheirSpans)
{
    auto statements = toml_edit::scan(user_file);
    ASSERT_TRUE(statements) << statements.error().display();
    std::vector<std::string> paths;
    for (const auto& st : *statements) {
        std::string p;
        for (const auto& part : st.path)
            p += (p.empty() ? "" : ".") + part;
        paths.push_back(p);
    }
    // Headers are statements of their own, and each key carries the path of the header above it.
    // The bracketed line inside the multi-line string must not show up, nor change the path of
    // what follows.
    EXPECT_EQ(paths,
        (std::vector<std::string> { "model", "approval_policy", "notify", "mcp_servers.other",
            "mcp_servers.other.command", "mcp_servers.other.args", "mcp_servers.quorvane-memory",
            "mcp_servers.quorvane-memory.command", "mcp_servers.quorvane-memory.args",
            "mcp_servers.quorvane-memory.env", "mcp_servers.quorvane-memory.env.X", "profiles.fast",
            "profiles.fast.model", "profiles.fast.when", "profiles.fast.text" }));
    // Index 2 is notify. Its span runs from the key to the line feed after the trailing comment,
    // so cutting it removes complete lines.
    const auto& notify = (*statements)[2];
    EXPECT_EQ(std::string_view(user_file).substr(notify.begin, notify.end - notify.begin),
        "notify = [\n  \"terminal-notifier\",   # the notifier\n  \"-title\", 'Codex',\n]  # after\n");
    auto quoted = toml_edit::scan("[ a . \"b.c\" . 'd' ]\n\"\\u00e9\" = 1\n");
    ASSERT_TRUE(quoted);
    // Compares the parts themselves, because joining with dots would make the quoted "b.c" look
    // like two keys. Index 0 is the header; the escaped key below it must come out decoded.
    EXPECT_EQ((*quoted)[1].path, (toml_edit::KeyPath { "a", "b.c", "d", "\u00e9" }));
}

} // namespace
} // namespace quorvane::agent_config
