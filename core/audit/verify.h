#pragma once

#include "core/audit/event.h"
#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reading side of an audit log: stored rows back into events, their JSON form, the newest
// events, and verification of the whole hash chain.
namespace quorvane::audit {

// The fifteen columns every read of the log selects, in the order event_from_row reads them.
inline constexpr std::string_view select_events_sql
    = "SELECT seq, id, ts, actor_type, actor_id, actor_version, action, target_type, target_id, outcome, "
      "workspace_id, session_id, details_json, prev_hash, hash FROM audit_events";

// The activity drawer never gets more than this many events at once.
inline constexpr std::uint32_t max_recent_events = 500;

// One row of select_events_sql as an event. A column of the wrong type fails with Database;
// then InvalidInput "event {seq}: bad actor type" or "event {seq}: bad outcome"; Json when the
// details do not parse. A target needs both its type and its id.
Result<AuditEvent> event_from_row(const store::sqlite::Statement& row);

// The JSON form of an event for the interface and the export, members in this order: seq, id,
// ts, actor {type, id, version only when set}, action, target ({type, id} or null), outcome,
// workspaceId, sessionId (null when none), details, prevHash, hash.
nlohmann::ordered_json serialize(const AuditEvent& event);

// The newest min(limit, 500) events, highest seq first. The first row that fails to map fails
// the whole listing.
Result<std::vector<AuditEvent>> recent(store::sqlite::Connection& db, std::uint32_t limit);

struct VerifyReport {
    std::uint64_t total = 0;
    bool intact = true;
    std::optional<std::int64_t> first_broken_seq;
    std::optional<std::string> first_broken_id;
    // Stored hash of the last row, the genesis hash for an empty log.
    std::string head;

    bool operator==(const VerifyReport&) const = default;
};

// {total, intact, firstBrokenSeq, firstBrokenId, head}.
nlohmann::ordered_json to_json(const VerifyReport& report);

// The chain check of one event: its stored prev_hash is `expected_prev`, its stored details text
// is exactly the canonical text of its details, and its stored hash is the one recomputed from its
// fields. The details check matters because parsing forgets what the text held beyond the value:
// with a duplicated key every reader of the row sees the first value while the parsed event holds
// the last.
bool link_holds(const AuditEvent& event, std::string_view stored_details, std::string_view expected_prev);

// Walks the log in seq order and reports the first event whose link does not hold. Any row that
// fails to map fails the whole verification (also past a broken link): an unreadable row is an
// error, not a broken link. Rows are streamed, so memory does not grow with the log.
Result<VerifyReport> verify(store::sqlite::Connection& db);

} // namespace quorvane::audit
