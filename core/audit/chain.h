#pragma once

#include "core/audit/event.h"
#include "core/error.h"
#include "core/store/sqlite.h"

#include <string>
#include <string_view>

// The tamper-evident audit log: each entry carries the hash of the one before it. Both databases
// (quorvane.db and memory.db) keep their own chain in their own audit_events table.
namespace quorvane::audit::chain {

// Previous hash of the first entry of every chain: "sha256:" and 64 zeros.
inline constexpr std::size_t max_details_depth = 64;

inline constexpr std::string_view genesis_hash
    = "sha256:0000000000000000000000000000000000000000000000000000000000000000";

// The one way to write an audit log. The caller holds the connection's lock and, when it records
// a change of the same database, calls this inside that change's transaction; no transaction is
// opened here. Validates the action, actor id and details (InvalidInput), links the entry to the
// last one, redacts and canonicalises the details and inserts the row (Database on failure).
// Nothing is written when it fails.
// Details nested deeper than max_details_depth are refused (InvalidInput): redaction and the
// canonical writer walk them recursively, and a value sent by the interface or an agent must not
// be able to exhaust the stack.
Result<AuditEvent> append_event(store::sqlite::Connection& connection, NewAuditEvent event);

// append_event for a record whose failure must not fail the action it records (the action has
// happened): a failed append is logged with the entry's action, and nothing else happens.
void append_or_log(store::sqlite::Connection& connection, NewAuditEvent event);

// "sha256:" and the hex SHA-256 of the previous hash text followed by the canonical JSON of the
// event's hashed members (everything but seq and hash). Verification recomputes it from rows.
std::string compute_hash(const AuditEvent& event);

// "sha256:" and the hex SHA-256 of `previous_hash` followed by `hashed_json`: the link rule, for
// verification that assembles the hashed text straight from a stored row.
std::string hash_link(std::string_view previous_hash, std::string_view hashed_json);

// The action rule: at least two dot-separated segments, a known namespace first, every segment a
// lowercase ASCII letter followed by ASCII letters, digits or "-". Fails with InvalidInput naming
// the action (and the offending segment).
Result<void> validate_action(std::string_view action);

} // namespace quorvane::audit::chain
