#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fold engine's plain records, their JSON forms and the text rules that need no database.
// Status-like fields stay the texts stored in memory.db so that a value read is written back
// unchanged, whatever a newer writer may have stored.
namespace quorvane::fold {

struct Fold {
    std::string id;
    std::string slug;
    std::string goal;
    std::string repo;
    std::string base_branch;
    std::string integration_branch;
    std::string folder;
    std::string status;
    std::string plan;
    std::optional<std::string> plan_updated_by;
    std::optional<std::string> approved_at;
    std::string created_by;
    std::string created_at;
    std::string updated_at;
    std::string name;
    std::optional<std::string> brought_in_at;
    std::optional<std::string> brought_in_head;
    std::string autopilot;
    bool allow_installs = false;
};

struct FoldMember {
    std::string member;
    std::string agent;
    std::string role;
    std::string worktree;
    std::string branch;
    std::string status;
    std::optional<std::string> last_pane;
    std::optional<std::string> last_seen_at;
    std::string state;
    std::optional<std::string> state_at;
    std::optional<std::string> label;

    // A JSON array with one object per member, in the list's order.
    static nlohmann::json to_json(const std::vector<FoldMember>& members);
};

struct FoldTask {
    std::string id;
    std::int64_t seq = 0;
    std::string title;
    std::string body;
    std::string status;
    std::optional<std::string> assignee;
    std::optional<std::string> owner;
    std::string created_by;
    std::optional<std::string> summary;
    std::optional<std::string> commit_sha;
    std::optional<std::string> merged_sha;
    std::string updated_at;

    nlohmann::json to_json() const;
};

struct FoldNote {
    std::string author;
    std::string kind;
    std::string body;
    std::string created_at;

    nlohmann::json to_json() const;
};

// The SQL column lists every fold and task query selects, in record field order.
inline constexpr std::string_view fold_columns =
    "id, slug, goal, repo, base_branch, integration_branch, folder, status, plan, plan_updated_by, "
    "approved_at, created_by, created_at, updated_at, name, brought_in_at, brought_in_head, "
    "autopilot, allow_installs";
inline constexpr std::string_view task_columns =
    "id, seq, title, body, status, assignee, owner, created_by, summary, commit_sha, merged_sha, "
    "updated_at";
inline constexpr std::string_view member_columns =
    "member, agent, role, worktree, branch, status, last_pane, last_seen_at, state, state_at, label";

nlohmann::json fold_to_json(const Fold& fold);

enum class Autopilot : std::uint8_t { ask, hands_off, full };
std::string_view to_string(Autopilot autopilot);
// Exact, case-sensitive match of the trimmed text; none for anything else.
std::optional<Autopilot> parse_autopilot_word(std::string_view text);

// The agent programs the engine knows by name. Not stored: read from a member's agent text.
enum class AgentKind : std::uint8_t { claude, codex, gemini, cursor };
// Trimmed and lower-cased; none for an agent the engine does not know, which is no error.
std::optional<AgentKind> parse_agent_kind(std::string_view text);

// A short name of a-z, 0-9 and single "-" between runs, under 40 bytes, never empty ("fold").
std::string slugify(std::string_view text);

// The text as a JSON string literal: quotes, backslash escapes, \u00xx for other controls.
std::string json_quote(std::string_view text);

// JSON array of strings in the list's order.
nlohmann::json string_list(const std::vector<std::string>& items);
nlohmann::json opt_str(const std::optional<std::string>& value);

} // namespace quorvane::fold
