#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fold engine's plain records, their JSON forms and the text rules that need no database.
namespace quorvane::fold {

// The states memory.db stores as text, each the closed set its table's CHECK constraint allows.
// Read once where a row is read: a row holding any other text is an error, not a new state.
enum class FoldStatus : std::uint8_t { draft, active, done, archived };
enum class MemberStatus : std::uint8_t { active, removed };
// What the member's agent reported last: none yet, waiting at its prompt, or at work.
enum class MemberState : std::uint8_t { unknown, idle, busy };
enum class TaskStatus : std::uint8_t { draft, open, working, blocked, review, merged, dropped };

// The stored texts ("draft", "hands-off", …), and back by exact match; none for anything else.
std::string_view to_string(FoldStatus status);
std::string_view to_string(MemberStatus status);
std::string_view to_string(MemberState state);
std::string_view to_string(TaskStatus status);
std::optional<FoldStatus> parse_fold_status(std::string_view text);
std::optional<MemberStatus> parse_member_status(std::string_view text);
std::optional<MemberState> parse_member_state(std::string_view text);
std::optional<TaskStatus> parse_task_status(std::string_view text);

// JSON carries the stored texts (nlohmann would otherwise write the enumerators as numbers).
void to_json(nlohmann::json& json, FoldStatus status);
void to_json(nlohmann::json& json, MemberStatus status);
void to_json(nlohmann::json& json, MemberState state);
void to_json(nlohmann::json& json, TaskStatus status);

struct Fold {
    std::string id;
    std::string slug;
    std::string goal;
    std::string repo;
    std::string base_branch;
    std::string integration_branch;
    std::string folder;
    FoldStatus status = FoldStatus::draft;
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
    MemberStatus status = MemberStatus::active;
    std::optional<std::string> last_pane;
    std::optional<std::string> last_seen_at;
    MemberState state = MemberState::unknown;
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
    TaskStatus status = TaskStatus::draft;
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
inline constexpr std::string_view fold_columns
    = "id, slug, goal, repo, base_branch, integration_branch, folder, status, plan, plan_updated_by, "
      "approved_at, created_by, created_at, updated_at, name, brought_in_at, brought_in_head, "
      "autopilot, allow_installs";
inline constexpr std::string_view task_columns
    = "id, seq, title, body, status, assignee, owner, created_by, summary, commit_sha, merged_sha, "
      "updated_at";
inline constexpr std::string_view member_columns
    = "member, agent, role, worktree, branch, status, last_pane, last_seen_at, state, state_at, label";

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
