/*
 * Converts the closed state sets between enumerators, stored words and JSON, and shapes the
 * records into JSON objects. For the four stored states one word array serves both directions: the
 * enumerator's number is the index of its word, so a state read from a row comes out again as the
 * same text. When a state is placed in a JSON object, nlohmann picks the matching to_json overload
 * by its type. The rest are text helpers for autopilot and agent words, slugs and quoting, and
 * none of them keeps state between calls.
 */
#include "memory/fold/records.h"

#include "core/unicode.h"

#include <array>

namespace quorvane::fold {

namespace {

using nlohmann::json;

// Position carries the meaning: draft is 0 and archived is 3, as in the enum in records.h. A new
// state has to take the same place in both, and the array size has to grow with it.
constexpr std::array<std::string_view, 4> fold_status_words { "draft", "active", "done", "archived" };
constexpr std::array<std::string_view, 2> member_status_words { "active", "removed" };
constexpr std::array<std::string_view, 3> member_state_words { "unknown", "idle", "busy" };
constexpr std::array<std::string_view, 7> task_status_words { "draft", "open", "working", "blocked", "review", "merged",
    "dropped" };

// The enumerators are in the order of their words.
template<typename E, std::size_t N>
std::optional<E> parse_word(std::string_view text, const std::array<std::string_view, N>& words)
{
    // The comparison is exact, with no trimming or case folding. "done" matches at index 2 and
    // becomes FoldStatus::done, while "Done" gives nullopt.
    for (std::size_t i = 0; i < N; ++i) {
        if (text == words[i])
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace

std::string_view to_string(FoldStatus status)
{
    // at() throws std::out_of_range for a number with no word, such as a badly cast integer. The
    // view points at a string literal, so it does not expire.
    return fold_status_words.at(static_cast<std::size_t>(status));
}

std::string_view to_string(MemberStatus status)
{
    return member_status_words.at(static_cast<std::size_t>(status));
}

std::string_view to_string(MemberState state)
{
    return member_state_words.at(static_cast<std::size_t>(state));
}

std::string_view to_string(TaskStatus status)
{
    return task_status_words.at(static_cast<std::size_t>(status));
}

std::optional<FoldStatus> parse_fold_status(std::string_view text)
{
    return parse_word<FoldStatus>(text, fold_status_words);
}

std::optional<MemberStatus> parse_member_status(std::string_view text)
{
    return parse_word<MemberStatus>(text, member_status_words);
}

std::optional<MemberState> parse_member_state(std::string_view text)
{
    return parse_word<MemberState>(text, member_state_words);
}

std::optional<TaskStatus> parse_task_status(std::string_view text)
{
    return parse_word<TaskStatus>(text, task_status_words);
}

void to_json(json& out, FoldStatus status)
{
    out = std::string(to_string(status));
}

void to_json(json& out, MemberStatus status)
{
    out = std::string(to_string(status));
}

void to_json(json& out, MemberState state)
{
    out = std::string(to_string(state));
}

void to_json(json& out, TaskStatus status)
{
    out = std::string(to_string(status));
}

std::string json_quote(std::string_view text)
{
    // Indent -1 keeps the output on one line, and false leaves non-ASCII text as UTF-8. The
    // replace handler turns invalid UTF-8 into U+FFFD, where the default handler would throw.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

json string_list(const std::vector<std::string>& items)
{
    // Starting from an array makes an empty list come out as []; a default json would be null.
    json list = json::array();
    for (const auto& item : items)
        list.push_back(item);
    return list;
}

// An absent value becomes null instead of a missing key, so the record objects have the same keys
// in every case. A present but empty string stays an empty string.
json opt_str(const std::optional<std::string>& value)
{
    return value ? json(*value) : json(nullptr);
}

// nlohmann's default object sorts its keys, so the order of the entries here does not reach the
// output.
json fold_to_json(const Fold& fold)
{
    return json {
        { "id", fold.id },
        { "name", fold.name },
        { "slug", fold.slug },
        { "goal", fold.goal },
        { "repo", fold.repo },
        { "baseBranch", fold.base_branch },
        { "integrationBranch", fold.integration_branch },
        { "folder", fold.folder },
        { "status", fold.status },
        { "plan", fold.plan },
        { "planUpdatedBy", opt_str(fold.plan_updated_by) },
        { "approvedAt", opt_str(fold.approved_at) },
        { "createdBy", fold.created_by },
        { "createdAt", fold.created_at },
        { "updatedAt", fold.updated_at },
        { "broughtInAt", opt_str(fold.brought_in_at) },
        { "broughtInHead", opt_str(fold.brought_in_head) },
        { "autopilot", fold.autopilot },
        { "allowInstalls", fold.allow_installs },
    };
}

// seq goes out as a number, the same one the tools take back as their "seq" argument.
json FoldTask::to_json() const
{
    return json {
        { "id", id },
        { "seq", seq },
        { "title", title },
        { "body", body },
        { "status", status },
        { "assignee", opt_str(assignee) },
        { "owner", opt_str(owner) },
        { "createdBy", created_by },
        { "summary", opt_str(summary) },
        { "commitSha", opt_str(commit_sha) },
        { "mergedSha", opt_str(merged_sha) },
        { "updatedAt", updated_at },
    };
}

json FoldMember::to_json(const std::vector<FoldMember>& members)
{
    json list = json::array();
    for (const auto& m : members) {
        list.push_back(json {
            { "member", m.member },
            { "agent", m.agent },
            { "role", m.role },
            { "worktree", m.worktree },
            { "branch", m.branch },
            { "status", m.status },
            { "lastPane", opt_str(m.last_pane) },
            { "lastSeenAt", opt_str(m.last_seen_at) },
            { "state", m.state },
            { "stateAt", opt_str(m.state_at) },
            { "label", opt_str(m.label) },
        });
    }
    return list;
}

// The object names no task, so a note makes sense only beside the task it was read for.
json FoldNote::to_json() const
{
    return json { { "author", author }, { "kind", kind }, { "body", body }, { "createdAt", created_at } };
}

std::string_view to_string(Autopilot autopilot)
{
    switch (autopilot) {
    case Autopilot::ask:
        return "ask";
    case Autopilot::hands_off:
        return "hands-off";
    case Autopilot::full:
        return "full";
    }
    // Reached only by a number that names no enumerator. It falls back to ask, where the table
    // lookups above would throw.
    return "ask";
}

std::optional<Autopilot> parse_autopilot_word(std::string_view text)
{
    const auto word = unicode::trim(text);
    // The words come from to_string, so their spelling lives in one place. A new mode also has to
    // join this list before it can be parsed.
    for (auto value : { Autopilot::ask, Autopilot::hands_off, Autopilot::full }) {
        if (word == to_string(value))
            return value;
    }
    return std::nullopt;
}

std::optional<AgentKind> parse_agent_kind(std::string_view text)
{
    // The four names are ASCII, and no non-ASCII letter lower-cases to one of their letters, so
    // ASCII lower-casing decides exactly what full Unicode lower-casing would.
    std::string word(unicode::trim(text));
    for (auto& c : word) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    static constexpr std::array<std::pair<std::string_view, AgentKind>, 4> names { {
        { "claude", AgentKind::claude },
        { "codex", AgentKind::codex },
        { "gemini", AgentKind::gemini },
        { "cursor", AgentKind::cursor },
    } };
    // The whole word has to match: " Codex " is found after trimming and lower-casing, "codex-2"
    // is not.
    for (const auto& [name, kind] : names) {
        if (word == name)
            return kind;
    }
    return std::nullopt;
}

std::string slugify(std::string_view text)
{
    // run collects the current word in lower case, and slug holds the words accepted so far. "Fix
    // Login!" gives the runs "fix" and "login", and the slug "fix-login".
    std::string slug;
    std::string run;
    auto take_run = [&]() {
        // Repeated separators arrive here with an empty run. Answering true lets the scan go on
        // without a second hyphen.
        if (run.empty())
            return true;
        // Words are kept whole: with 30 bytes in slug, a run of 12 adds up to 42 and is refused,
        // not cut.
        if (slug.size() + run.size() >= 40)
            return false;
        if (!slug.empty())
            slug += '-';
        slug += run;
        run.clear();
        return true;
    };
    for (char c : text) {
        // Every byte outside the ASCII letters and digits separates words, so "Café Plan" becomes
        // "caf-plan".
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) {
            run += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (!take_run()) {
            // The first word that does not fit ends the scan, so a shorter later word is not
            // pulled forward over the gap. With run empty, the call after the loop adds nothing.
            run.clear();
            break;
        }
    }
    // The loop stores a word only at the separator behind it, so a text that ends in a letter or
    // digit still has its last word in run.
    take_run();
    return slug.empty() ? std::string("fold") : slug;
}

} // namespace quorvane::fold
