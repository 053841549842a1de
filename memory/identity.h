#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// Who uses the memory tool and from where. The pane is the session id of every audit entry; the
// workspace (a project's git root) scopes every memory query.
struct Identity {
    std::string agent;
    std::string pane;
    std::string workspace;

    bool operator==(const Identity&) const = default;
};

// The fold identity of an agent pane (QUORVANE_FOLD_ID and QUORVANE_FOLD_MEMBER, both trimmed
// and non-empty); a pane without both has none.
struct FoldContext {
    std::string fold_id;
    std::string member;

    bool operator==(const FoldContext&) const = default;
};

} // namespace quorvane

namespace quorvane::identity {

// What detection gathers before composing; split out so that composing is a pure function.
struct Inputs {
    long parent_pid = 0;
    std::optional<std::string> session; // QUORVANE_SESSION_ID, trimmed, non-empty
    std::optional<std::string> agent;   // QUORVANE_AGENT, trimmed, non-empty
    std::optional<std::string> tty;     // the parent's terminal as ps names it
    std::optional<std::string> comm;    // the parent's command name
};

// The trimmed text `ps -o <field> -p <pid>` prints for "tty=" and "comm=", or none. Read from
// /proc/<pid>/stat; ps runs only where /proc cannot answer, and then none when it cannot run,
// fails or prints nothing.
std::optional<std::string> ps_field(long pid, std::string_view field);

Inputs gather();
Identity compose(const Inputs& inputs, const std::filesystem::path& folder);
// The calling agent's identity (its parent process is the agent program).
Identity detect(const std::filesystem::path& folder);
// A person at the command line: the pane and workspace detect() gives, with the agent "user".
Identity detect_user(const std::filesystem::path& folder);

} // namespace quorvane::identity

namespace quorvane::mcp {

// The nearest folder at or above `folder` (canonicalised when possible) holding an entry named
// ".git"; the folder itself when there is none.
std::filesystem::path git_root(const std::filesystem::path& folder);

} // namespace quorvane::mcp
