/*
 * Turns the words of the command line, without the program's name, into one CliCommand value.
 * `parse_args` looks at the first word: "fold" has its own option scan and subcommand table,
 * "signal" takes its word raw, and the other commands share one scan that sorts options from
 * positional words before the command is looked up. The helpers return errors as MemoryResult or
 * an empty optional, and `parse_args` turns them into a UsageError command, so its caller has a
 * single kind of result to handle. Nothing is executed here.
 */
#include "memory/cli/args.h"

#include "core/unicode.h"
#include "memory/cli/i18n.h"
#include "memory/fold/model.h"

#include <fmt/format.h>

#include <limits>

namespace quorvane::cli {

namespace {

// Puts back together words that the shell split, with one space between them. A `from` at or past
// the end gives an empty string.
std::string join(const std::vector<std::string>& words, std::size_t from = 0)
{
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from)
            out += ' ';
        out += words[i];
    }
    return out;
}

// Serves both levels: parse_fold passes "fold" and the subcommand together as the name.
std::string unknown_command(std::string_view command)
{
    return i18n::message("cli-unknown-command", { { "command", std::string(command) } });
}

std::string unknown_option(std::string_view word)
{
    return fmt::format("unknown option {}", word);
}

// Pieces of a comma-separated value, as cut (an empty value is one empty piece).
std::vector<std::string> split_commas(std::string_view value)
{
    std::vector<std::string> pieces;
    for (;;) {
        auto const comma = value.find(',');
        // With no comma left, `comma` is npos and substr takes the whole rest as the last piece.
        // "a,,b" gives a, an empty piece and b.
        pieces.emplace_back(value.substr(0, comma));
        if (comma == std::string_view::npos)
            return pieces;
        value.remove_prefix(comma + 1);
    }
}

// Decimal digits with one optional "+", at most the largest unsigned 64-bit value.
std::optional<std::uint64_t> parse_limit(std::string_view word)
{
    // Only one sign is removed, so "++5" fails at the second plus, and "+" alone is empty and
    // fails below.
    if (word.starts_with('+'))
        word.remove_prefix(1);
    if (word.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    for (char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        auto const digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned overflow would wrap silently. At
        // 1844674407370955161 the digit 5 still fits and gives the maximum; with 6 the bound drops
        // to 1844674407370955160 and the word is refused.
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Every memory option, whichever command it is given to.
struct MemoryOptions {
    // A command reads only the fields it needs, so an option meant for another command is accepted
    // and has no effect: `status --pin` is simply status.
    bool json = false;
    bool pin = false;
    std::optional<std::string> title;
    std::optional<std::string> kind;
    std::vector<std::string> tags;
    std::optional<std::uint64_t> limit;
    std::vector<fold::AgentKind> agents;
    std::optional<std::string> workspace;
    std::optional<std::string> binary;
    std::vector<std::string> positional;

    // Copies its values, so the options stay usable afterwards. A filter holds one tag, and the
    // last --tag given wins; `add` takes the whole list instead.
    ListFilter filter() const
    {
        ListFilter f;
        f.kind = kind;
        if (!tags.empty())
            f.tag = tags.back();
        f.limit = limit;
        return f;
    }
};

MemoryResult<MemoryOptions> scan_memory_options(const std::vector<std::string>& words)
{
    MemoryOptions o;
    // Starts behind the command word. Options and positional words may be mixed in any order, and
    // the positional ones keep their order.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--json") {
            o.json = true;
        } else if (word == "--pin") {
            o.pin = true;
        } else if (word == "--title" || word == "--kind" || word == "--tag" || word == "--limit" || word == "--agent"
            || word == "--workspace" || word == "--binary") {
            // Moves `i` on to the value, so the loop does not see that word again. The value is
            // taken whatever it looks like: `--title --json` sets the title to "--json".
            auto value = option_value(words, i);
            if (!value)
                return std::unexpected(value.error());
            if (word == "--title") {
                o.title = std::move(*value);
            } else if (word == "--kind") {
                o.kind = std::move(*value);
            } else if (word == "--tag") {
                // --tag and --agent add up when repeated; for the other options with a value the
                // last one wins.
                o.tags.push_back(std::move(*value));
            } else if (word == "--limit") {
                auto limit = parse_limit(*value);
                if (!limit)
                    return std::unexpected(MemoryError::invalid_input("--limit needs a number"));
                o.limit = *limit;
            } else if (word == "--agent") {
                // One value may list several agents, and the first unknown name fails the whole
                // command line.
                for (const auto& piece : split_commas(*value)) {
                    auto kind = fold::parse_agent_kind(piece);
                    if (!kind)
                        return std::unexpected(MemoryError::invalid_input(fmt::format("unknown agent '{}'", piece)));
                    o.agents.push_back(*kind);
                }
            } else if (word == "--workspace") {
                o.workspace = std::move(*value);
            } else {
                // Only --binary is left here. An option added to the outer condition needs its own
                // branch above, or its value would end up in this field.
                o.binary = std::move(*value);
            }
        } else if (word.starts_with("--")) {
            // "--" alone also lands here, as there is no end-of-options mark. A word with a single
            // dash, such as "-x", is positional.
            return std::unexpected(MemoryError::invalid_input(unknown_option(word)));
        } else {
            o.positional.push_back(word);
        }
    }
    return o;
}

// Wraps the message as a command like the others, which lets parse_args return a plain CliCommand.
CliCommand usage(std::string message)
{
    return cmd::UsageError { std::move(message) };
}

// Every fold option, whichever subcommand it is given to.
struct FoldOptions {
    bool all = false;
    bool json = false;
    bool installs = false;
    std::optional<std::string> goal;
    std::optional<std::string> name;
    std::optional<std::string> lead;
    std::optional<std::string> base;
    std::optional<std::string> body;
    std::optional<std::string> for_member;
    std::vector<std::string> members;
    // The mode when --autopilot is not given.
    fold::Autopilot autopilot = fold::Autopilot::ask;
    std::vector<std::string> positional;
};

MemoryResult<FoldOptions> scan_fold_options(const std::vector<std::string>& words)
{
    FoldOptions o;
    // Starts behind "fold" and the subcommand, so `fold --help` is not taken for an unknown
    // option.
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--all") {
            o.all = true;
        } else if (word == "--json") {
            o.json = true;
        } else if (word == "--installs") {
            o.installs = true;
        } else if (word == "--goal" || word == "--name" || word == "--lead" || word == "--base" || word == "--member"
            || word == "--autopilot" || word == "--body" || word == "--for") {
            auto value = option_value(words, i);
            if (!value)
                return std::unexpected(value.error());
            if (word == "--goal") {
                o.goal = std::move(*value);
            } else if (word == "--name") {
                o.name = std::move(*value);
            } else if (word == "--lead") {
                o.lead = std::move(*value);
            } else if (word == "--base") {
                o.base = std::move(*value);
            } else if (word == "--body") {
                o.body = std::move(*value);
            } else if (word == "--for") {
                o.for_member = std::move(*value);
            } else if (word == "--member") {
                // `--member "a, b"` gives a and b: the blanks around each piece are trimmed, and
                // repeated options add to the list.
                for (const auto& piece : split_commas(*value))
                    o.members.emplace_back(unicode::trim(piece));
            } else {
                // Only --autopilot is left here; a new option with a value needs its own branch
                // above.
                auto autopilot = fold::parse_autopilot(*value);
                if (!autopilot)
                    return std::unexpected(MemoryError::invalid_input(autopilot.error().display()));
                o.autopilot = *autopilot;
            }
        } else if (word.starts_with("--")) {
            return std::unexpected(MemoryError::invalid_input(unknown_option(word)));
        } else {
            o.positional.push_back(word);
        }
    }
    return o;
}

// The subcommand of the words after "fold".
MemoryResult<FoldCommand> parse_fold(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return fold_cmd::Help {};
    // Runs before the subcommand is checked, so with both an unknown option and an unknown
    // subcommand the option is the one reported.
    auto scanned = scan_fold_options(words);
    if (!scanned)
        return std::unexpected(scanned.error());
    FoldOptions& o = *scanned;
    const std::string& sub = words[1];
    const auto& p = o.positional;

    // Minimum number of positional words of each subcommand.
    struct Need {
        std::string_view word;
        std::size_t positional;
    };
    // These minimums are what makes the fixed indexes into `p` below valid; a branch that reads
    // p[2] needs at least 3 here. Words beyond the minimum are not refused: some branches join
    // them into a text, others ignore them.
    static constexpr Need needs[] = { { "create", 0 }, { "list", 0 }, { "status", 1 }, { "task", 2 }, { "approve", 1 },
        { "answer", 3 }, { "changes", 3 }, { "merge", 2 }, { "drop", 2 }, { "add-member", 2 }, { "env", 2 },
        { "end", 1 }, { "start", 0 }, { "help", 0 }, { "-h", 0 }, { "--help", 0 } };
    const Need* need = nullptr;
    for (const auto& n : needs) {
        if (n.word == sub)
            need = &n;
    }
    if (need == nullptr)
        return std::unexpected(MemoryError::invalid_input(unknown_command(fmt::format("fold {}", sub))));
    if (p.size() < need->positional)
        return std::unexpected(MemoryError::invalid_input(
            fmt::format("fold {} needs more arguments; see quorvane-memory fold help", sub)));

    // The caller must know that the index exists, from the table or from a size check.
    auto task_at = [&](std::size_t index) { return parse_task_number(p[index]); };

    if (sub == "create") {
        fold_cmd::Create c;
        // `create --goal fix the login` sets the goal to "fix" and leaves "the login" over.
        // Failing here avoids a goal cut to its first word.
        if (o.goal && !p.empty())
            return std::unexpected(MemoryError::invalid_input(
                fmt::format("unexpected words '{}': put the whole goal in quotes after --goal", join(p))));
        if (o.goal)
            c.goal = std::move(*o.goal);
        else if (!p.empty())
            c.goal = join(p);
        else
            return std::unexpected(MemoryError::invalid_input("--goal is required"));
        c.members = std::move(o.members);
        c.name = std::move(o.name);
        c.lead = std::move(o.lead);
        c.base = std::move(o.base);
        c.autopilot = o.autopilot;
        c.installs = o.installs;
        return c;
    }
    if (sub == "list")
        return fold_cmd::List { o.all, o.json };
    if (sub == "status")
        return fold_cmd::Status { p[0], o.json };
    // The first word is the fold and the rest is the title, so `task f fix the login` needs no
    // quotes. A missing --body becomes an empty string.
    if (sub == "task")
        return fold_cmd::Task { p[0], join(p, 1), o.body.value_or(""), std::move(o.for_member) };
    if (sub == "approve") {
        fold_cmd::Approve a { p[0], std::nullopt };
        // The task number is optional, so the table asks for one word only; without a number
        // `task` stays empty.
        if (p.size() >= 2) {
            auto seq = task_at(1);
            if (!seq)
                return std::unexpected(seq.error());
            a.task = *seq;
        }
        return a;
    }
    // In `answer f 3 use the second`, p[0] is f, the number is 3 and join(p, 2) gives "use the
    // second".
    if (sub == "answer" || sub == "changes") {
        auto seq = task_at(1);
        if (!seq)
            return std::unexpected(seq.error());
        if (sub == "answer")
            return fold_cmd::Answer { p[0], *seq, join(p, 2) };
        return fold_cmd::Changes { p[0], *seq, join(p, 2) };
    }
    if (sub == "merge" || sub == "drop") {
        auto seq = task_at(1);
        if (!seq)
            return std::unexpected(seq.error());
        if (sub == "merge")
            return fold_cmd::Merge { p[0], *seq };
        return fold_cmd::Drop { p[0], *seq };
    }
    if (sub == "add-member")
        return fold_cmd::AddMember { p[0], p[1] };
    if (sub == "env")
        return fold_cmd::Env { p[0], p[1] };
    if (sub == "end")
        return fold_cmd::End { p[0] };
    if (sub == "start")
        return fold_cmd::Start {};
    // The table has refused unknown words, so only the help spellings get here. A subcommand added
    // to the table without a branch above would also end up as help.
    return fold_cmd::Help {};
}

} // namespace

MemoryResult<std::string> option_value(const std::vector<std::string>& words, std::size_t& index)
{
    // On failure `index` stays put, so the message can name the option. On success it rests on the
    // value, and the caller's own increment moves past it.
    if (index + 1 >= words.size())
        return std::unexpected(MemoryError::invalid_input(fmt::format("{} needs a value", words[index])));
    return words[++index];
}

std::optional<std::int64_t> parse_i64(std::string_view word)
{
    bool negative = false;
    if (word.starts_with('+') || word.starts_with('-')) {
        // The sign is read before it is removed, and only one is accepted; a sign without digits
        // fails below.
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    if (word.empty())
        return std::nullopt;
    // Accumulated as a negative number, whose range is one wider, so that the minimum fits.
    std::int64_t value = 0;
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    for (char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        int const digit = c - '0';
        // Tested before the step, since signed overflow is undefined. At -922337203685477580 the
        // digit 8 reaches the minimum exactly, while 9 raises the bound to -922337203685477579 and
        // is refused.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus passes
        // the loop but must be refused before the negation.
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

MemoryResult<std::int64_t> parse_task_number(std::string_view word)
{
    // Only the form and the 64-bit range are checked: zero and negative numbers pass, and whether
    // such a task exists is not looked at.
    if (auto value = parse_i64(word))
        return *value;
    return std::unexpected(MemoryError::invalid_input(fmt::format("'{}' is not a task number", word)));
}

MemoryResult<std::string> one_id(const std::vector<std::string>& positional)
{
    // Extra words are an error rather than ignored, so `forget a b` does not quietly act on a
    // alone.
    if (positional.size() != 1)
        return std::unexpected(MemoryError::invalid_input("expected exactly one ID"));
    return positional.front();
}

CliCommand parse_args(const std::vector<std::string>& words)
{
    if (words.empty())
        return cmd::Help {};
    if (words[0] == "fold") {
        auto fold = parse_fold(words);
        if (!fold)
            return usage(std::move(fold.error().text));
        return cmd::Fold { std::move(*fold) };
    }
    // Handled before the option scan, so a word starting with "--" is passed on instead of
    // refused. A missing word becomes an empty string.
    if (words[0] == "signal")
        return cmd::Signal { words.size() > 1 ? words[1] : std::string() };

    // Runs before the command is looked up, so an unknown option is reported ahead of an unknown
    // command.
    auto scanned = scan_memory_options(words);
    if (!scanned)
        return usage(std::move(scanned.error().text));
    // A reference, so that the branches can move fields out; each branch returns at once, so a
    // moved field is not read again.
    MemoryOptions& o = *scanned;
    const std::string& command = words[0];

    if (command == "serve")
        return cmd::Serve { std::move(o.workspace) };
    if (command == "install")
        return cmd::Install { std::move(o.binary), std::move(o.agents) };
    if (command == "uninstall")
        return cmd::Uninstall { std::move(o.agents) };
    if (command == "status")
        return cmd::Status {};
    if (command == "list")
        return cmd::List { o.json, o.filter() };
    if (command == "search")
        return cmd::Search { join(o.positional), o.json, o.filter() };
    // `add use tabs --pin` stores the text "use tabs": options may stand among the words without
    // becoming part of it.
    if (command == "add")
        return cmd::Add { join(o.positional), std::move(o.title), std::move(o.kind), std::move(o.tags), o.pin };
    if (command == "forget" || command == "restore") {
        auto id = one_id(o.positional);
        if (!id)
            return usage(std::move(id.error().text));
        if (command == "forget")
            return cmd::Forget { std::move(*id) };
        return cmd::Restore { std::move(*id) };
    }
    // The dashed spellings work only as the first word, which the option scan skips.
    if (command == "--version" || command == "-V" || command == "version")
        return cmd::Version {};
    if (command == "--help" || command == "-h" || command == "help")
        return cmd::Help {};
    return usage(unknown_command(command));
}

} // namespace quorvane::cli
