#include "core/audit/verify.h"

#include "core/audit/chain.h"
#include "core/canonical.h"
#include "core/files.h"

#include <fmt/format.h>

namespace quorvane::audit {

namespace {

nlohmann::ordered_json optional_text(const std::optional<std::string>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Appends `text` as a JSON string the way the canonical writer does (valid UTF-8 assumed; the
// caller falls back to the exact path on any mismatch).
void append_json_string(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0xF]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

// The link check of a stored row without building the event: the hashed text is assembled from
// the columns with the stored (canonical) details text as it stands. A match proves the link, as
// the stored hash was computed over exactly that text; anything else (a mismatch, a row that may
// not map) is left to the exact check, so the answer never depends on this shortcut.
bool quick_link_holds(
    const store::sqlite::Statement& row, std::string_view expected_prev, std::string& scratch, std::string& hash)
{
    auto seq_value = row.column_int64(0);
    auto id = row.column_text(1);
    auto ts = row.column_text(2);
    auto actor_type = row.column_text(3);
    auto actor_id = row.column_text(4);
    auto actor_version = row.column_optional_text(5);
    auto action = row.column_text(6);
    auto target_type = row.column_optional_text(7);
    auto target_id = row.column_optional_text(8);
    auto outcome = row.column_text(9);
    auto workspace = row.column_optional_text(10);
    auto session = row.column_optional_text(11);
    auto details = row.column_text(12);
    auto prev = row.column_text(13);
    auto stored_hash = row.column_text(14);
    if (!seq_value || !id || !ts || !actor_type || !actor_id || !actor_version || !action || !target_type || !target_id
        || !outcome || !workspace || !session || !details || !prev || !stored_hash)
        return false;
    // The details need no parse here: a hash that matches proves they are the text the canonical
    // writer produced when the entry was appended.
    if (!parse_actor_type(*actor_type) || !parse_outcome(*outcome))
        return false;
    if (*prev != expected_prev)
        return false;

    // Members in the byte order of their keys, as the canonical writer lists them.
    scratch.clear();
    scratch += "{\"action\":";
    append_json_string(scratch, *action);
    scratch += ",\"actor\":{\"id\":";
    append_json_string(scratch, *actor_id);
    scratch += ",\"type\":";
    append_json_string(scratch, *actor_type);
    if (*actor_version) {
        scratch += ",\"version\":";
        append_json_string(scratch, **actor_version);
    }
    scratch += "},\"details\":";
    scratch += *details;
    scratch += ",\"id\":";
    append_json_string(scratch, *id);
    scratch += ",\"outcome\":";
    append_json_string(scratch, *outcome);
    scratch += ",\"prevHash\":";
    append_json_string(scratch, *prev);
    if (*session) {
        scratch += ",\"sessionId\":";
        append_json_string(scratch, **session);
    }
    if (*target_type && *target_id) {
        scratch += ",\"target\":{\"id\":";
        append_json_string(scratch, **target_id);
        scratch += ",\"type\":";
        append_json_string(scratch, **target_type);
        scratch += "}";
    }
    scratch += ",\"ts\":";
    append_json_string(scratch, *ts);
    if (*workspace) {
        scratch += ",\"workspaceId\":";
        append_json_string(scratch, **workspace);
    }
    scratch += "}";
    if (chain::hash_link(*prev, scratch) != *stored_hash)
        return false;
    hash = std::move(*stored_hash);
    return true;
}

} // namespace

Result<AuditEvent> event_from_row(const store::sqlite::Statement& row)
{
    AuditEvent event;
    event.seq = QV_TRY(row.column_int64(0));
    auto actor_type = QV_TRY(row.column_text(3));
    auto outcome = QV_TRY(row.column_text(9));
    auto details = QV_TRY(row.column_text(12));
    auto target_type = QV_TRY(row.column_optional_text(7));
    auto target_id = QV_TRY(row.column_optional_text(8));

    auto type = parse_actor_type(actor_type);
    if (!type)
        return std::unexpected(CoreError::invalid_input(fmt::format("event {}: bad actor type", event.seq)));
    auto parsed_outcome = parse_outcome(outcome);
    if (!parsed_outcome)
        return std::unexpected(CoreError::invalid_input(fmt::format("event {}: bad outcome", event.seq)));
    event.details = QV_TRY(files::parse_json(details));

    event.actor.type = *type;
    event.outcome = *parsed_outcome;
    if (target_type && target_id)
        event.target = AuditTarget { std::move(*target_type), std::move(*target_id) };
    event.id = QV_TRY(row.column_text(1));
    event.ts = QV_TRY(row.column_text(2));
    event.actor.id = QV_TRY(row.column_text(4));
    event.actor.version = QV_TRY(row.column_optional_text(5));
    event.action = QV_TRY(row.column_text(6));
    event.workspace_id = QV_TRY(row.column_optional_text(10));
    event.session_id = QV_TRY(row.column_optional_text(11));
    event.prev_hash = QV_TRY(row.column_text(13));
    event.hash = QV_TRY(row.column_text(14));
    return event;
}

nlohmann::ordered_json serialize(const AuditEvent& event)
{
    nlohmann::ordered_json actor = nlohmann::ordered_json::object();
    actor["type"] = to_string(event.actor.type);
    actor["id"] = event.actor.id;
    if (event.actor.version)
        actor["version"] = *event.actor.version;
    nlohmann::ordered_json target = nullptr;
    if (event.target) {
        target = nlohmann::ordered_json::object();
        target["type"] = event.target->type;
        target["id"] = event.target->id;
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["seq"] = event.seq;
    out["id"] = event.id;
    out["ts"] = event.ts;
    out["actor"] = std::move(actor);
    out["action"] = event.action;
    out["target"] = std::move(target);
    out["outcome"] = to_string(event.outcome);
    out["workspaceId"] = optional_text(event.workspace_id);
    out["sessionId"] = optional_text(event.session_id);
    // Stored details are canonical, so their members come out in key order.
    out["details"] = nlohmann::ordered_json(event.details);
    out["prevHash"] = event.prev_hash;
    out["hash"] = event.hash;
    return out;
}

Result<std::vector<AuditEvent>> recent(store::sqlite::Connection& db, std::uint32_t limit)
{
    std::vector<AuditEvent> events;
    auto stmt = QV_TRY(db.prepare(fmt::format("{} ORDER BY seq DESC LIMIT ?1", select_events_sql)));
    QV_TRY(stmt.bind(1, std::min(limit, max_recent_events)));
    while (QV_TRY(stmt.step()))
        events.push_back(QV_TRY(event_from_row(stmt)));
    return events;
}

nlohmann::ordered_json to_json(const VerifyReport& report)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["total"] = report.total;
    out["intact"] = report.intact;
    out["firstBrokenSeq"]
        = report.first_broken_seq ? nlohmann::ordered_json(*report.first_broken_seq) : nlohmann::ordered_json(nullptr);
    out["firstBrokenId"] = optional_text(report.first_broken_id);
    out["head"] = report.head;
    return out;
}

bool link_holds(const AuditEvent& event, std::string_view stored_details, std::string_view expected_prev)
{
    return event.prev_hash == expected_prev && canonical::to_json(event.details) == stored_details
        && chain::compute_hash(event) == event.hash;
}

Result<VerifyReport> verify(store::sqlite::Connection& db)
{
    VerifyReport report;
    report.head = std::string(chain::genesis_hash);
    auto stmt = QV_TRY(db.prepare(fmt::format("{} ORDER BY seq ASC", select_events_sql)));
    std::string scratch;
    while (QV_TRY(stmt.step())) {
        if (report.intact) {
            std::string hash;
            if (quick_link_holds(stmt, report.head, scratch, hash)) {
                ++report.total;
                report.head = std::move(hash);
                continue;
            }
        }
        auto event = QV_TRY(event_from_row(stmt));
        ++report.total;
        // After the first broken link the walk only maps the remaining rows, so that a row that
        // cannot be read still fails the whole verification.
        if (report.intact) {
            if (link_holds(event, QV_TRY(stmt.column_text(12)), report.head)) {
                report.head = std::move(event.hash);
                continue;
            }
            report.intact = false;
            report.first_broken_seq = event.seq;
            report.first_broken_id = event.id;
        }
        report.head = std::move(event.hash);
    }
    return report;
}

} // namespace quorvane::audit
