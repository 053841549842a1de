#pragma once

#include "memory/entries.h"
#include "memory/error.h"
#include "memory/fold/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The words of the quorvane-memory command line, turned into one checked command. Parsing prints
// nothing and touches no file: every problem becomes a usage error with its finished message.
namespace quorvane::cli {

namespace fold_cmd {

struct Create {
    std::string goal;
    std::vector<std::string> members;
    std::optional<std::string> name;
    std::optional<std::string> lead;
    std::optional<std::string> base;
    fold::Autopilot autopilot = fold::Autopilot::ask;
    bool installs = false;
};
struct List {
    bool all = false;
    bool json = false;
};
struct Status {
    std::string fold;
    bool json = false;
};
struct Task {
    std::string fold;
    std::string title;
    std::string body;
    std::optional<std::string> for_member;
};
struct Approve {
    std::string fold;
    std::optional<std::int64_t> task; // none: the plan
};
struct Answer {
    std::string fold;
    std::int64_t task = 0;
    std::string text;
};
struct Merge {
    std::string fold;
    std::int64_t task = 0;
};
struct Changes {
    std::string fold;
    std::int64_t task = 0;
    std::string note;
};
struct Drop {
    std::string fold;
    std::int64_t task = 0;
};
struct AddMember {
    std::string fold;
    std::string name;
};
struct Env {
    std::string fold;
    std::string member;
};
struct End {
    std::string fold;
};
struct Start { };
struct Help { };

} // namespace fold_cmd

using FoldCommand = std::variant<fold_cmd::Create, fold_cmd::List, fold_cmd::Status, fold_cmd::Task, fold_cmd::Approve,
    fold_cmd::Answer, fold_cmd::Merge, fold_cmd::Changes, fold_cmd::Drop, fold_cmd::AddMember, fold_cmd::Env,
    fold_cmd::End, fold_cmd::Start, fold_cmd::Help>;

namespace cmd {

struct Serve {
    std::optional<std::string> workspace;
};
struct Install {
    std::optional<std::string> binary;
    std::vector<fold::AgentKind> agents; // in the order given, duplicates kept
};
struct Uninstall {
    std::vector<fold::AgentKind> agents;
};
struct Status { };
struct List {
    bool json = false;
    ListFilter filter;
};
struct Search {
    std::string query;
    bool json = false;
    ListFilter filter;
};
struct Add {
    std::string text;
    std::optional<std::string> title;
    std::optional<std::string> kind;
    std::vector<std::string> tags;
    bool pin = false;
};
struct Forget {
    std::string id;
};
struct Restore {
    std::string id;
};
struct Fold {
    FoldCommand command;
};
struct Signal {
    std::string state;
};
struct Version { };
struct Help { };
struct UsageError {
    std::string message;
};

} // namespace cmd

using CliCommand = std::variant<cmd::Serve, cmd::Install, cmd::Uninstall, cmd::Status, cmd::List, cmd::Search, cmd::Add,
    cmd::Forget, cmd::Restore, cmd::Fold, cmd::Signal, cmd::Version, cmd::Help, cmd::UsageError>;

// The command of the words after the program name; never fails otherwise.
CliCommand parse_args(const std::vector<std::string>& words);

// The helpers below fail with InvalidInput whose text is the usage error's finished message.

// The word after the option at `index` (moving `index` onto it), whatever it looks like; usage
// error "{option} needs a value" when none is left.
MemoryResult<std::string> option_value(const std::vector<std::string>& words, std::size_t& index);
// A signed 64-bit decimal with one optional sign, no blanks, no overflow; none for anything else.
std::optional<std::int64_t> parse_i64(std::string_view word);
// parse_i64, or the usage error "'{word}' is not a task number".
MemoryResult<std::int64_t> parse_task_number(std::string_view word);
// The single positional word of forget and restore, or "expected exactly one ID".
MemoryResult<std::string> one_id(const std::vector<std::string>& positional);

} // namespace quorvane::cli
