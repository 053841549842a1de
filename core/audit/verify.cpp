#include "core/audit/verify.h"

#include "core/audit/chain.h"
#include "core/files.h"

#include <fmt/format.h>

namespace quorvane::audit {

namespace {

nlohmann::ordered_json optional_text(const std::optional<std::string>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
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
    out["firstBrokenSeq"] = report.first_broken_seq ? nlohmann::ordered_json(*report.first_broken_seq)
                                                    : nlohmann::ordered_json(nullptr);
    out["firstBrokenId"] = optional_text(report.first_broken_id);
    out["head"] = report.head;
    return out;
}

bool link_holds(const AuditEvent& event, std::string_view expected_prev)
{
    return event.prev_hash == expected_prev && chain::compute_hash(event) == event.hash;
}

Result<VerifyReport> verify(store::sqlite::Connection& db)
{
    VerifyReport report;
    report.head = std::string(chain::genesis_hash);
    auto stmt = QV_TRY(db.prepare(fmt::format("{} ORDER BY seq ASC", select_events_sql)));
    while (QV_TRY(stmt.step())) {
        auto event = QV_TRY(event_from_row(stmt));
        ++report.total;
        // After the first broken link the walk only maps the remaining rows, so that a row that
        // cannot be read still fails the whole verification.
        if (report.intact) {
            if (link_holds(event, report.head)) {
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
