#pragma once

#include "core/audit/event.h"
#include "core/error.h"
#include "core/store/database.h"
#include "core/store/sqlite.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The screen lock's one row (table app_lock): the allowed unlock methods, the passcode as a
// salted PBKDF2-HMAC-SHA256 digest, whether the program is locked, and the wrong-passcode
// throttle. Each change is one UPDATE committed by itself and then audited, so a failed append
// leaves the change in place. Functions taking a connection expect the caller to hold the
// app-database lock from the read to the audit append.
namespace quorvane::store::app_lock {

enum class LockMethod : std::uint8_t {
    passcode,
    mac_password,
    touch_id,
};

// "passcode", "mac-password", "touch-id": the texts stored, sent and audited.
std::string_view to_string(LockMethod method);
std::optional<LockMethod> parse_lock_method(std::string_view text);

// Whether the account password can be asked for right now (a window to show the dialog in and a
// PAM stack that starts). The system methods count only then, so a listed method that cannot be
// used never locks the user out.
enum class SystemUnlock : std::uint8_t {
    available,
    unavailable,
};

// PBKDF2 work factor of every passcode set by the program.
inline constexpr std::uint32_t passcode_iterations = 600'000;

// Tests only: the work factor of passcodes set from now on in this process (0 restores
// passcode_iterations), so tests that only need a valid digest do not spend a derivation of
// 600,000 rounds in a sanitizer build. The count is stored with each digest, so passcodes set
// with either count keep verifying.
#ifdef QUORVANE_TEST_HOOKS
void use_passcode_iterations_for_tests(std::uint32_t iterations);
#endif
inline constexpr std::size_t salt_bytes = 16;
inline constexpr std::size_t digest_bytes = 32;
// Passcode length in code points.
inline constexpr std::size_t min_passcode_chars = 4;
inline constexpr std::size_t max_passcode_chars = 128;

using Digest = std::array<std::uint8_t, digest_bytes>;

struct LockRow {
    std::vector<LockMethod> methods; // empty when the stored list cannot be read
    std::optional<std::string> passcode_hash;
    std::optional<std::string> passcode_salt;
    std::optional<std::uint32_t> passcode_iterations;
    bool locked = false;
    std::uint32_t failed_attempts = 0;
    std::int64_t retry_after_ms = 0;

    bool has_passcode() const { return passcode_hash.has_value(); }
    bool lists(LockMethod method) const;
    // Listed, or the account password while Touch ID is listed (its fallback).
    bool allows(LockMethod method) const;
    // At least one listed method can unlock now: the passcode while one is stored, the system
    // methods while the account password is available.
    bool can_lock(SystemUnlock system) const;
};

// The row with id 1. Database on any failure, a missing row included.
Result<LockRow> read(sqlite::Connection& db);

// Locks on behalf of `by`. InvalidInput "no unlock method is set up" when nothing can unlock;
// already locked succeeds without writing or auditing. Audits "app.lock" {by} as the system.
Result<void> lock(sqlite::Connection& db, std::string_view by, SystemUnlock system);

// Unlocks after the system confirmed the user, resetting the throttle (also when not locked).
// InvalidInput for the passcode and for a method that is not allowed. Audits "app.unlock".
Result<void> unlock(sqlite::Connection& db, LockMethod method);

// Appends one lock event: no target, outcome success.
Result<void> audit(sqlite::Connection& db, const audit::Actor& actor, std::string_view action, nlohmann::json details);

// Stores the list without repeats, in the caller's order; audits "app.lock.methods".
// InvalidInput "Quorvane is locked" while locked.
Result<void> set_methods(sqlite::Connection& db, std::span<const LockMethod> methods);

// Removes the stored passcode (the methods stay); audits "app.lock.passcode.clear".
// InvalidInput "Quorvane is locked" while locked.
Result<void> clear_passcode(sqlite::Connection& db);

// Sets a new passcode. The derivation runs before the database lock is taken, so other users of
// the database never wait for it; then the row is checked again and written. InvalidInput for a
// length outside 4 to 128 code points, "Quorvane is locked", or "no random source: {}".
Result<void> set_passcode(database::SharedConnection& db, std::string_view passcode);

// The answer to one passcode attempt.
struct UnlockResult {
    enum class Kind : std::uint8_t {
        unlocked,
        wrong,
        wait,
    };
    Kind kind = Kind::wrong;
    std::uint64_t retry_in_ms = 0;

    bool operator==(const UnlockResult&) const = default;
};
// "unlocked", "wrong", "wait".
std::string_view to_string(UnlockResult::Kind kind);

// Checks a passcode, throttled by the stored wait. Attempts are serialised among themselves, so
// each one counts in order; the derivation runs outside the database lock. InvalidInput "the
// passcode is not an unlock method", "no passcode is set", "the stored passcode is damaged".
Result<UnlockResult> unlock_with_passcode(database::SharedConnection& db, std::string_view passcode);

// The wait still running at `now` (Unix milliseconds); 0 once it has passed.
std::uint64_t remaining_wait(const LockRow& row, std::int64_t now);

// Counts one wrong passcode or account password into the one throttle both share: the counter
// goes up, the next wait is set from it, and "app.unlock.failed" {method, attempts} is audited.
// Answers the wait now imposed. `row` is the row as just read under the same database lock.
Result<std::uint64_t> record_failed_attempt(sqlite::Connection& db, const LockRow& row, LockMethod method);

// The wait imposed after `attempts` wrong passcodes in a row: none below 5, then 30 s doubling
// up to 900 s.
std::uint64_t wait_after(std::uint32_t attempts);

// Unix time in milliseconds from the real-time clock; 0 before 1970.
std::int64_t now_ms();

// PBKDF2 with HMAC-SHA256, one 32-byte block.
Digest pbkdf2_sha256(
    std::span<const std::uint8_t> passcode, std::span<const std::uint8_t> salt, std::uint32_t iterations);

// Equal length and equal bytes, compared without an early exit.
bool digests_equal(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Two lowercase digits per byte.
std::string to_hex(std::span<const std::uint8_t> bytes);
// None for odd length or any pair that is not two hex digits (either case).
std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text);

} // namespace quorvane::store::app_lock
