#include "memory/fold/records.h"

#include <array>

namespace quorvane::fold {

namespace {

using nlohmann::json;

// Decodes the scalar value starting at `pos`; an invalid or cut sequence counts as one byte
// with no value (returned as U+FFFD) so that a scan always advances.
char32_t decode_at(std::string_view text, std::size_t pos, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t need = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        need = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3;
        value = lead & 0x07;
    } else {
        length = 1;
        return 0xFFFD;
    }
    if (pos + need >= text.size()) {
        length = 1;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    length = need + 1;
    return value;
}

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

// Start of the scalar value that ends at `end` (exclusive).
std::size_t start_of_last(std::string_view text, std::size_t end)
{
    std::size_t pos = end - 1;
    std::size_t steps = 0;
    while (pos > 0 && steps < 3 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) {
        --pos;
        ++steps;
    }
    std::size_t length = 0;
    decode_at(text, pos, length);
    return pos + length == end ? pos : end - 1;
}

} // namespace

std::string_view trim(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length = 0;
        if (!is_white_space(decode_at(text, begin, length)))
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = start_of_last(text, end);
        std::size_t length = 0;
        if (!is_white_space(decode_at(text, start, length)))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::size_t count_chars(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        std::size_t length = 0;
        decode_at(text, pos, length);
        pos += length;
    }
    return count;
}

std::string json_quote(std::string_view text)
{
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

json string_list(const std::vector<std::string>& items)
{
    json list = json::array();
    for (const auto& item : items)
        list.push_back(item);
    return list;
}

json opt_str(const std::optional<std::string>& value)
{
    return value ? json(*value) : json(nullptr);
}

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
    return "ask";
}

std::optional<Autopilot> parse_autopilot_word(std::string_view text)
{
    const auto word = trim(text);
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
    std::string word(trim(text));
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
    for (const auto& [name, kind] : names) {
        if (word == name)
            return kind;
    }
    return std::nullopt;
}

std::string slugify(std::string_view text)
{
    std::string slug;
    std::string run;
    auto take_run = [&]() {
        if (run.empty())
            return true;
        if (slug.size() + run.size() >= 40)
            return false;
        if (!slug.empty())
            slug += '-';
        slug += run;
        run.clear();
        return true;
    };
    for (char c : text) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) {
            run += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (!take_run()) {
            run.clear();
            break;
        }
    }
    take_run();
    return slug.empty() ? std::string("fold") : slug;
}

} // namespace quorvane::fold
