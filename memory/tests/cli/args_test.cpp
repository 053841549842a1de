/*
 * Checks how a list of command-line words becomes a CliCommand, a variant with one alternative per
 * command. Wrong usage is an alternative too, holding the message, so the error tests compare text
 * while the others fetch the expected alternative and look at its fields. The Parse tests share a
 * fixture that sets the language, and the last test covers the signed number reader by itself.
 */
#include "memory/cli/args.h"

#include "core/tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvane::cli {
namespace {

using testing_support::ScopedEnv;

// Splits on white space, so it can produce neither an empty word nor one containing a blank. Cases
// that need those list their words by hand.
std::vector<std::string> words_of(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream in { std::string(line) };
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Gives a placeholder for any other alternative, so a command that parsed by mistake shows up as a
// text mismatch.
std::string usage_message(const CliCommand& command)
{
    const auto* error = std::get_if<cmd::UsageError>(&command);
    return error ? error->message : std::string("(no usage error)");
}

// Pins the locale so the unknown-command message is the English one.
class Parse : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this is set before every test body starts.
    ScopedEnv lang { "QUORVANE_LANG", std::string("en") };
};

struct UsageCase {
    std::vector<std::string> words;
    std::string message;
};

TEST_F(Parse, EveryUsageErrorHasItsMessage)
{
    // Several rows fix which complaint wins when more than one applies. "bogus --limit x" reports
    // the number, not the command, and "fold answer demo x" reports the missing argument before
    // the bad task number. The long numbers are each one past the largest value:
    // 18446744073709551616 for the unsigned limit and 9223372036854775808 for a signed task
    // number.
    std::vector<UsageCase> const cases {
        { words_of("--version --bogus"), "unknown option --bogus" },
        { words_of("bogus --limit x"), "--limit needs a number" },
        { words_of("bogus"), "Unknown command: bogus" },
        { words_of("--json"), "Unknown command: --json" },
        { words_of("list --limit=5"), "unknown option --limit=5" },
        { words_of("list --"), "unknown option --" },
        { words_of("list --all"), "unknown option --all" },
        { words_of("list --limit"), "--limit needs a value" },
        { words_of("list --limit -1"), "--limit needs a number" },
        { words_of("list --limit 18446744073709551616"), "--limit needs a number" },
        { words_of("list --limit +"), "--limit needs a number" },
        { { "list", "--limit", "" }, "--limit needs a number" },
        { words_of("list --limit 1x"), "--limit needs a number" },
        { words_of("install --agent claude,,codex"), "unknown agent ''" },
        { { "install", "--agent", "claude, foo" }, "unknown agent ' foo'" },
        { words_of("install --agent vim"), "unknown agent 'vim'" },
        { words_of("forget"), "expected exactly one ID" },
        { words_of("forget a b"), "expected exactly one ID" },
        { words_of("restore"), "expected exactly one ID" },
        { words_of("add --title"), "--title needs a value" },
        { words_of("fold create --goal x y"), "unexpected words 'y': put the whole goal in quotes after --goal" },
        { words_of("fold create"), "--goal is required" },
        { words_of("fold create --member claude"), "--goal is required" },
        { words_of("fold approve demo x"), "'x' is not a task number" },
        { words_of("fold approve demo +"), "'+' is not a task number" },
        { words_of("fold merge demo 9223372036854775808"), "'9223372036854775808' is not a task number" },
        { words_of("fold answer demo 2"), "fold answer needs more arguments; see quorvane-memory fold help" },
        { words_of("fold answer demo x"), "fold answer needs more arguments; see quorvane-memory fold help" },
        { words_of("fold status"), "fold status needs more arguments; see quorvane-memory fold help" },
        { words_of("fold --json list"), "Unknown command: fold --json" },
        { words_of("fold -V"), "Unknown command: fold -V" },
        { words_of("fold list --tag x"), "unknown option --tag" },
        { words_of("fold bogus --tag x"), "unknown option --tag" },
        { words_of("fold create x --autopilot ASK"),
            "invalid input: autopilot must be one of ask, hands-off or full (not \"ASK\")" },
        { words_of("fold create x --name"), "--name needs a value" },
    };
    for (const auto& c : cases) {
        std::string joined;
        // Brackets keep empty words visible: the row with an empty limit is traced as
        // [list][--limit][].
        for (const auto& w : c.words)
            joined += "[" + w + "]";
        SCOPED_TRACE(joined);
        EXPECT_EQ(usage_message(parse_args(c.words)), c.message);
    }
}

TEST_F(Parse, UnknownCommandIsTranslated)
{
    // Declared in the body, after the fixture has set English, so this value is the one in force
    // during the call. The region and encoding suffix must not prevent the language match.
    ScopedEnv german { "QUORVANE_LANG", std::string("de_DE.UTF-8") };
    EXPECT_EQ(usage_message(parse_args({ "bogus" })), "Unbekannter Befehl: bogus");
}

TEST_F(Parse, TopLevelWords)
{
    // No words at all mean help, not an error.
    EXPECT_TRUE(std::holds_alternative<cmd::Help>(parse_args({})));
    EXPECT_TRUE(std::holds_alternative<cmd::Help>(parse_args({ "-h" })));
    EXPECT_TRUE(std::holds_alternative<cmd::Version>(parse_args({ "-V" })));
    EXPECT_TRUE(std::holds_alternative<cmd::Version>(parse_args({ "version", "extra" })));
    auto fold_alone = parse_args({ "fold" });
    ASSERT_TRUE(std::holds_alternative<cmd::Fold>(fold_alone));
    EXPECT_TRUE(std::holds_alternative<fold_cmd::Help>(std::get<cmd::Fold>(fold_alone).command));

    auto signal = parse_args({ "signal" });
    ASSERT_TRUE(std::holds_alternative<cmd::Signal>(signal));
    // A missing state is passed on as an empty string, and unknown options after signal are
    // ignored instead of refused as they are for list.
    EXPECT_EQ(std::get<cmd::Signal>(signal).state, "");
    auto busy = parse_args(words_of("signal busy --json --bogus"));
    ASSERT_TRUE(std::holds_alternative<cmd::Signal>(busy));
    EXPECT_EQ(std::get<cmd::Signal>(busy).state, "busy");

    auto serve = parse_args(words_of("serve --workspace a --workspace b extra"));
    ASSERT_TRUE(std::holds_alternative<cmd::Serve>(serve));
    // When the option is repeated the last value counts, and the stray word is ignored.
    EXPECT_EQ(std::get<cmd::Serve>(serve).workspace, "b");
}

TEST_F(Parse, MemoryOptions)
{
    // An option that needs a value takes the next word whatever it looks like. Here --pin becomes
    // the title, so the flag stays off, and the words left over are joined into the text.
    auto add = std::get<cmd::Add>(parse_args(words_of("add --title --pin hello --tag a --tag b x")));
    EXPECT_EQ(add.title, "--pin");
    EXPECT_FALSE(add.pin);
    EXPECT_EQ(add.text, "hello x");
    EXPECT_EQ(add.tags, (std::vector<std::string> { "a", "b" }));

    // A repeated tag or kind overwrites the earlier one here, whereas add collects its tags. The
    // unknown single-dash word is passed over, and a leading plus is accepted in the limit.
    auto list
        = std::get<cmd::List>(parse_args(words_of("list -x --tag a --tag b --limit +7 --kind k --kind todo --json")));
    EXPECT_TRUE(list.json);
    EXPECT_EQ(list.filter.tag, "b");
    EXPECT_EQ(list.filter.kind, "todo");
    EXPECT_EQ(list.filter.limit, 7u);
    EXPECT_FALSE(list.filter.author);
    EXPECT_FALSE(list.filter.pinned_only);
    EXPECT_EQ(std::get<cmd::List>(parse_args(words_of("list --limit 0"))).filter.limit, 0u);
    EXPECT_EQ(std::get<cmd::List>(parse_args(words_of("list --limit 18446744073709551615"))).filter.limit,
        18446744073709551615u);

    auto search = std::get<cmd::Search>(parse_args({ "search", "wal", "", "-", "mode" }));
    // The empty word still gets its separators, which is why two blanks follow "wal".
    EXPECT_EQ(search.query, "wal  - mode");
    EXPECT_EQ(std::get<cmd::Search>(parse_args({ "search" })).query, "");

    auto install = std::get<cmd::Install>(
        parse_args(words_of("install --agent claude,codex --agent CLAUDE --binary a --binary rel/qm")));
    using fold::AgentKind;
    // Names from repeated options and comma lists are appended in order, case is ignored and
    // duplicates are kept.
    EXPECT_EQ(install.agents, (std::vector<AgentKind> { AgentKind::claude, AgentKind::codex, AgentKind::claude }));
    EXPECT_EQ(install.binary, "rel/qm");
    EXPECT_TRUE(std::get<cmd::Uninstall>(parse_args({ "uninstall" })).agents.empty());

    EXPECT_EQ(std::get<cmd::Forget>(parse_args(words_of("forget 42 --json"))).id, "42");
    // A word with a single dash is taken as the ID, not as an option.
    EXPECT_EQ(std::get<cmd::Restore>(parse_args({ "restore", "-x" })).id, "-x");
}

TEST_F(Parse, FoldSubcommands)
{
    // ASSERT macros cannot be used in a lambda that returns a value, so a wrong result is reported
    // with EXPECT and replaced by Help. The caller's std::get then throws if it wanted another
    // subcommand, which ends the test.
    auto fold = [](std::vector<std::string> w) {
        auto parsed = parse_args(w);
        EXPECT_TRUE(std::holds_alternative<cmd::Fold>(parsed)) << usage_message(parsed);
        return std::holds_alternative<cmd::Fold>(parsed) ? std::get<cmd::Fold>(parsed).command
                                                         : FoldCommand { fold_cmd::Help {} };
    };

    auto create = std::get<fold_cmd::Create>(fold(words_of("fold create fix the build --member claude")));
    EXPECT_EQ(create.goal, "fix the build");
    EXPECT_EQ(create.members, (std::vector<std::string> { "claude" }));
    EXPECT_EQ(create.autopilot, fold::Autopilot::ask);

    // Member names are trimmed, so "claude, codex," yields claude, codex and an empty name after
    // the last comma. The agent list of install does not trim, as the ' foo' message shows.
    auto members = std::get<fold_cmd::Create>(fold({ "fold", "create", "--goal", "g", "--member", "claude, codex,",
        "--member", "gemini", "--autopilot", " full ", "--installs", "--body", "b", "--lead", "codex" }));
    EXPECT_EQ(members.members, (std::vector<std::string> { "claude", "codex", "", "gemini" }));
    EXPECT_EQ(members.autopilot, fold::Autopilot::full);
    EXPECT_TRUE(members.installs);
    EXPECT_EQ(members.lead, "codex");

    // The task is optional: without a number it stays empty, while negative numbers down to the
    // smallest 64-bit value are accepted.
    EXPECT_FALSE(std::get<fold_cmd::Approve>(fold(words_of("fold approve demo"))).task);
    EXPECT_EQ(std::get<fold_cmd::Approve>(fold(words_of("fold approve demo 3"))).task, 3);
    EXPECT_EQ(std::get<fold_cmd::Approve>(fold(words_of("fold approve demo -2"))).task, -2);
    EXPECT_EQ(std::get<fold_cmd::Merge>(fold(words_of("fold merge demo -9223372036854775808"))).task,
        std::numeric_limits<std::int64_t>::min());
    // The word after the fold is read as the number, with an optional plus, and the rest is joined
    // into the answer.
    auto answer = std::get<fold_cmd::Answer>(fold(words_of("fold answer demo +2 yes please")));
    EXPECT_EQ(answer.task, 2);
    EXPECT_EQ(answer.text, "yes please");
    auto changes = std::get<fold_cmd::Changes>(fold(words_of("fold changes demo 4 add tests --json")));
    EXPECT_EQ(changes.note, "add tests");

    // Title words are collected up to the options. The goal option is accepted here without ending
    // up in title or body.
    auto task = std::get<fold_cmd::Task>(fold(words_of("fold task demo Write the docs --for codex --goal g")));
    EXPECT_EQ(task.title, "Write the docs");
    EXPECT_EQ(task.body, "");
    EXPECT_EQ(task.for_member, "codex");

    auto list = std::get<fold_cmd::List>(fold(words_of("fold list extra --all")));
    EXPECT_TRUE(list.all);
    EXPECT_FALSE(list.json);
    EXPECT_TRUE(std::get<fold_cmd::Status>(fold(words_of("fold status demo --json"))).json);
    EXPECT_EQ(std::get<fold_cmd::AddMember>(fold(words_of("fold add-member demo claude"))).name, "claude");
    EXPECT_EQ(std::get<fold_cmd::Env>(fold(words_of("fold env demo codex-2"))).member, "codex-2");
    EXPECT_EQ(std::get<fold_cmd::End>(fold(words_of("fold end demo"))).fold, "demo");
    EXPECT_TRUE(std::holds_alternative<fold_cmd::Start>(fold(words_of("fold start"))));
    for (const char* help : { "help", "-h", "--help" })
        EXPECT_TRUE(std::holds_alternative<fold_cmd::Help>(fold({ "fold", help })));
}

// The result is an optional, so a genuine 0 differs from a failure. Both ends of the range are
// included and one step past the top fails instead of wrapping. At most one sign may precede the
// digits, and blanks, exponents and hex prefixes are refused because the entire text has to be the
// number.
TEST(TaskNumber, Reading)
{
    EXPECT_EQ(parse_i64("0"), 0);
    EXPECT_EQ(parse_i64("-0"), 0);
    EXPECT_EQ(parse_i64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parse_i64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    for (const char* bad : { "", "+", "-", " 1", "1 ", "1e3", "0x10", "+-1", "9223372036854775808", "--1" })
        EXPECT_FALSE(parse_i64(bad)) << bad;
}

} // namespace
} // namespace quorvane::cli
