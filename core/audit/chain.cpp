/*
 * Appends audit events to a database table as a hash chain: each row keeps the hash of the row
 * before it, and its own hash covers that value and its content, so altering a stored row breaks
 * the match. An append validates the event, reads the last row for the next number and previous
 * hash, redacts the details, hashes the result and inserts it. Redaction has to come before
 * hashing, because the hash must describe what is stored. The last row is read and the new one
 * inserted in separate statements, so the chain relies on no other append coming between them.
 */
#include "core/audit/chain.h"

#include "core/audit/redact.h"
#include "core/canonical.h"
#include "core/ids.h"
#include "core/log.h"
#include "core/unicode.h"

#include <array>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <vector>

namespace quorvane::audit::chain {

namespace {

// The accepted first segments of an action. The array size must follow the list: too large a
// number still compiles and leaves empty names at the end.
constexpr std::array<std::string_view, 16> namespaces = {
    "ui",
    "app",
    "mcp",
    "tile",
    "hook",
    "fold",
    "data",
    "block",
    "agent",
    "memory",
    "policy",
    "session",
    "command",
    "settings",
    "completion",
    "permission",
};

// Plain range checks, so the result does not depend on the locale.
bool is_ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A lower-case letter first, then letters, digits or hyphens: "toolCall-2" passes, while "Tool",
// "2nd" and an empty segment do not.
bool valid_segment(std::string_view segment)
{
    if (segment.empty() || segment[0] < 'a' || segment[0] > 'z')
        return false;
    for (char c : segment.substr(1)) {
        if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '-')
            return false;
    }
    return true;
}

// Keeps empty parts, so "a..b" gives "a", "" and "b", and an empty text gives one empty part;
// validate_action depends on them to refuse stray dots. The parts point into the text and must not
// outlive it.
std::vector<std::string_view> split_dots(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

// True when no array or object lies more than `limit` levels deep; stops at the limit, so the
// walk itself stays shallow.
bool depth_within(const nlohmann::json& value, std::size_t limit)
{
    if (!value.is_structured())
        return true;
    // An empty array or object counts as a level too: with a limit of 1, {"a":1} passes and
    // {"a":[]} does not.
    if (limit == 0)
        return false;
    for (const auto& element : value) {
        if (!depth_within(element, limit - 1))
            return false;
    }
    return true;
}

} // namespace

// "session.start" passes; "session" has no verb, "other.start" has an unknown namespace, and
// "session." gets as far as the segment check, where its empty second part is refused.
Result<void> validate_action(std::string_view action)
{
    std::vector<std::string_view> parts = split_dots(action);
    if (parts.size() < 2)
        return std::unexpected(
            CoreError::invalid_input(fmt::format("audit action '{}' needs a namespace and a verb", action)));
    bool known = false;
    for (std::string_view name : namespaces)
        known = known || parts[0] == name;
    if (!known)
        return std::unexpected(
            CoreError::invalid_input(fmt::format("audit action '{}' uses an unknown namespace", action)));
    for (std::string_view part : parts) {
        if (!valid_segment(part))
            return std::unexpected(
                CoreError::invalid_input(fmt::format("audit action '{}' has an invalid segment '{}'", action, part)));
    }
    return {};
}

// Needs every other field filled in, prev_hash included. The sequence number is not covered.
// Renaming or adding a key here changes the hash computed for rows already stored.
std::string compute_hash(const AuditEvent& event)
{
    nlohmann::json actor = { { "type", to_string(event.actor.type) }, { "id", event.actor.id } };
    if (event.actor.version)
        actor["version"] = *event.actor.version;
    nlohmann::json hashed = {
        { "id", event.id },
        { "ts", event.ts },
        { "actor", std::move(actor) },
        { "action", event.action },
        { "outcome", to_string(event.outcome) },
        { "details", event.details },
        { "prevHash", event.prev_hash },
    };
    // Absent optional fields are left out rather than written as null, so a missing value and an
    // empty string hash differently.
    if (event.target)
        hashed["target"] = { { "type", event.target->type }, { "id", event.target->id } };
    if (event.workspace_id)
        hashed["workspaceId"] = *event.workspace_id;
    if (event.session_id)
        hashed["sessionId"] = *event.session_id;
    return hash_link(event.prev_hash, canonical::to_json(hashed));
}

// All checks come before the first query, so a refused event leaves the table untouched. Returns
// the event as stored, with its number, redacted details and hash.
Result<AuditEvent> append_event(store::sqlite::Connection& connection, NewAuditEvent event)
{
    QV_TRY(validate_action(event.action));
    if (unicode::trim(event.actor.id).empty())
        return std::unexpected(CoreError::invalid_input("audit actor id is empty"));
    if (!event.details.is_object())
        return std::unexpected(CoreError::invalid_input("audit details must be a JSON object"));
    if (!depth_within(event.details, max_details_depth))
        return std::unexpected(CoreError::invalid_input("audit details are nested too deeply"));

    AuditEvent stored;
    {
        // The highest number marks the end of the chain: after row 41 the new event becomes 42 and
        // takes the hash of 41 as its previous hash. The enclosing scope drops this statement
        // before the insert is prepared.
        auto last = QV_TRY(connection.prepare("SELECT seq, hash FROM audit_events ORDER BY seq DESC LIMIT 1"));
        if (QV_TRY(last.step())) {
            stored.seq = QV_TRY(last.column_int64(0)) + 1;
            stored.prev_hash = QV_TRY(last.column_text(1));
        } else {
            // An empty table starts the chain at 1, with a fixed value in place of a previous
            // hash.
            stored.seq = 1;
            stored.prev_hash = std::string(genesis_hash);
        }
    }
    stored.id = ids::new_id();
    stored.ts = ids::now_timestamp();
    stored.actor = std::move(event.actor);
    stored.action = std::move(event.action);
    stored.target = std::move(event.target);
    stored.outcome = event.outcome;
    stored.workspace_id = std::move(event.workspace_id);
    stored.session_id = std::move(event.session_id);
    stored.details = redact::redact_value(event.details);
    // Must stay after all the assignments above, since a field changed later would no longer match
    // the hash.
    stored.hash = compute_hash(stored);

    // The target fills two columns, which are either both set or both null.
    std::optional<std::string> target_type;
    std::optional<std::string> target_id;
    if (stored.target) {
        target_type = stored.target->type;
        target_id = stored.target->id;
    }
    auto insert = QV_TRY(connection.prepare(
        "INSERT INTO audit_events (seq, id, ts, actor_type, actor_id, actor_version, action, target_type, "
        "target_id, outcome, workspace_id, session_id, details_json, prev_hash, hash) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"));
    // The values follow the column order of the statement. The details are written in the same
    // canonical form that the hash uses.
    QV_TRY(insert.bind_all(stored.seq, stored.id, stored.ts, to_string(stored.actor.type), stored.actor.id,
        stored.actor.version, stored.action, target_type, target_id, to_string(stored.outcome), stored.workspace_id,
        stored.session_id, canonical::to_json(stored.details), stored.prev_hash, stored.hash));
    QV_TRY(insert.run());
    return stored;
}

// For callers that carry on without an audit entry: a failure ends as a warning in the log and is
// not returned.
void append_or_log(store::sqlite::Connection& connection, NewAuditEvent event)
{
    // Copied first, because the event is moved away before a failure is known.
    std::string action = event.action;
    if (auto appended = append_event(connection, std::move(event)); !appended)
        log::warn(log::From::quorvane, "audit entry {} not recorded: {}", action, appended.error().display());
}

std::string hash_link(std::string_view previous_hash, std::string_view hashed_json)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // These calls only fail when OpenSSL cannot allocate; a hash that is not written would be
    // caught by verification, but it cannot happen without the process failing first.
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    // The two updates hash the previous hash and the JSON as one run of bytes, with no separator.
    EVP_DigestUpdate(context, previous_hash.data(), previous_hash.size());
    EVP_DigestUpdate(context, hashed_json.data(), hashed_json.size());
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "sha256:";
    out.reserve(7 + 2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0xA7 becomes "a7". The 32 bytes of SHA-256 give 64 digits,
        // 71 characters with the prefix.
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

} // namespace quorvane::audit::chain
