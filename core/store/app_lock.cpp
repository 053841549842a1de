/*
 * Keeps the screen lock's state in one database row and moves it between locked and unlocked. Each
 * change reads the row through read(), decides on the resulting LockRow, writes one UPDATE and
 * appends an audit event. Functions given a plain connection run wholly under the caller's
 * database lock, while the two given a SharedConnection take that lock twice for short spells and
 * derive the digest in between. Both ways of unlocking end in update_unlocked(), and failures go
 * through record_failed_attempt(), so they share one counter and one wait. Beyond the row, the
 * process shares only the attempts mutex and the work factor for new passcodes.
 */
#include "core/store/app_lock.h"

#include "core/audit/chain.h"
#include "core/hex.h"
#include "core/ids.h"
#include "core/unicode.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <unistd.h>

namespace quorvane::store::app_lock {

namespace {

constexpr std::string_view locked_text = "Quorvane is locked";

CoreError refusal(std::string_view text)
{
    return CoreError::invalid_input(std::string(text));
}

// All or nothing: one item that is not a string or not a known method empties the whole list, so
// ["passcode","x"] gives no methods at all. Text that is not JSON does not throw; it parses to a
// discarded value, which is no array. With an empty list can_lock() is false and lock() refuses.
std::vector<LockMethod> parse_methods(std::string_view text)
{
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_array())
        return {};
    std::vector<LockMethod> methods;
    for (const auto& item : parsed) {
        auto method = item.is_string() ? parse_lock_method(item.get<std::string>()) : std::nullopt;
        if (!method)
            return {};
        methods.push_back(*method);
    }
    return methods;
}

// Atomic because set_passcode() reads it without holding the database lock.
std::atomic<std::uint32_t>& iterations_for_new_passcodes()
{
    static std::atomic<std::uint32_t> iterations { passcode_iterations };
    return iterations;
}

// Serialises passcode attempts among themselves, apart from the database lock that they hold
// only to read and to write, so each attempt counts in order and the back-off holds.
std::mutex& attempts_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Lifts the lock and clears the throttle in a single statement, so the next wrong attempt counts
// as the first again. The audit entry is left to the caller, which knows the method used.
Result<void> update_unlocked(sqlite::Connection& db)
{
    auto stmt = QV_TRY(db.prepare("UPDATE app_lock SET locked = 0, locked_at = NULL, locked_by = NULL, "
                                  "failed_attempts = 0, retry_after_ms = 0, updated_at = ?1 WHERE id = 1"));
    QV_TRY(stmt.bind_all(ids::now_timestamp()));
    return stmt.run();
}

// The answer holds only while the caller keeps the database lock, so the write it guards must
// follow under the same hold.
Result<void> refuse_when_locked(sqlite::Connection& db)
{
    auto row = QV_TRY(read(db));
    if (row.locked)
        return std::unexpected(refusal(locked_text));
    return {};
}

// The stored digest material, decoded; none when either text is not hex.
struct StoredPasscode {
    std::vector<std::uint8_t> digest;
    std::vector<std::uint8_t> salt;
    std::uint32_t iterations = 0;
};

// Tells whether a digest derived from row a still answers for row b. The throttle, the locked flag
// and the other methods are left out on purpose: a change there does not alter what the passcode
// is compared with, so it must not cost another derivation.
bool same_material(const LockRow& a, const LockRow& b)
{
    return a.passcode_hash == b.passcode_hash && a.passcode_salt == b.passcode_salt
        && a.passcode_iterations == b.passcode_iterations
        && a.lists(LockMethod::passcode) == b.lists(LockMethod::passcode);
}

// The checks made before a passcode is derived: the refusals, or the stored material.
Result<StoredPasscode> stored_passcode(const LockRow& row)
{
    if (!row.lists(LockMethod::passcode))
        return std::unexpected(refusal("the passcode is not an unlock method"));
    // A stored count that read() found out of range is also absent here and gets this refusal.
    if (!row.passcode_hash || !row.passcode_salt || !row.passcode_iterations)
        return std::unexpected(refusal("no passcode is set"));
    auto digest = from_hex(*row.passcode_hash);
    auto salt = from_hex(*row.passcode_salt);
    if (!digest || !salt || *row.passcode_iterations == 0)
        return std::unexpected(refusal("the stored passcode is damaged"));
    return StoredPasscode { std::move(*digest), std::move(*salt), *row.passcode_iterations };
}

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

} // namespace

#ifdef QUORVANE_TEST_HOOKS
void use_passcode_iterations_for_tests(std::uint32_t iterations)
{
    iterations_for_new_passcodes() = iterations == 0 ? passcode_iterations : iterations;
}
#endif

std::string_view to_string(LockMethod method)
{
    switch (method) {
    case LockMethod::passcode:
        return "passcode";
    case LockMethod::mac_password:
        return "mac-password";
    case LockMethod::touch_id:
        return "touch-id";
    }
    return "passcode";
}

std::optional<LockMethod> parse_lock_method(std::string_view text)
{
    // Goes through to_string() so both directions use the same texts. A new enumerator must be
    // added to this list too, or its stored text fails to parse and parse_methods() then drops the
    // entire list.
    for (auto method : { LockMethod::passcode, LockMethod::mac_password, LockMethod::touch_id })
        if (to_string(method) == text)
            return method;
    return std::nullopt;
}

std::string_view to_string(UnlockResult::Kind kind)
{
    switch (kind) {
    case UnlockResult::Kind::unlocked:
        return "unlocked";
    case UnlockResult::Kind::wrong:
        return "wrong";
    case UnlockResult::Kind::wait:
        return "wait";
    }
    return "wrong";
}

bool LockRow::lists(LockMethod method) const
{
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

bool LockRow::allows(LockMethod method) const
{
    // The fallback runs one way: a list with only touch_id allows mac_password, but a list with
    // only mac_password does not allow touch_id.
    return lists(method) || (method == LockMethod::mac_password && lists(LockMethod::touch_id));
}

bool LockRow::can_lock(SystemUnlock system) const
{
    // An empty list gives false. A listed passcode counts only once one is stored, so passcode
    // alone with nothing set cannot lock.
    return std::any_of(methods.begin(), methods.end(), [&](LockMethod method) {
        if (method == LockMethod::passcode)
            return has_passcode();
        return system == SystemUnlock::available;
    });
}

Result<LockRow> read(sqlite::Connection& db)
{
    // The column order here fixes the indexes 0 to 6 used below.
    auto stmt = QV_TRY(db.prepare("SELECT methods_json, passcode_hash, passcode_salt, passcode_iterations, locked, "
                                  "failed_attempts, retry_after_ms FROM app_lock WHERE id = 1"));
    if (!QV_TRY(stmt.step()))
        return std::unexpected(CoreError::database(0, "the app_lock row is missing"));
    LockRow row;
    row.methods = parse_methods(QV_TRY(stmt.column_text(0)));
    row.passcode_hash = QV_TRY(stmt.column_optional_text(1));
    row.passcode_salt = QV_TRY(stmt.column_optional_text(2));
    // A count outside the unsigned 32-bit range cannot have been written by the program.
    if (auto iterations = QV_TRY(stmt.column_optional_int64(3));
        iterations && *iterations >= 0 && *iterations <= std::numeric_limits<std::uint32_t>::max())
        row.passcode_iterations = static_cast<std::uint32_t>(*iterations);
    row.locked = QV_TRY(stmt.column_int64(4)) == 1;
    // Clamped before the cast so that nothing wraps: -3 becomes 0, and 5,000,000,000 becomes
    // 4,294,967,295.
    row.failed_attempts = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(QV_TRY(stmt.column_int64(5)), 0, std::numeric_limits<std::uint32_t>::max()));
    row.retry_after_ms = QV_TRY(stmt.column_int64(6));
    return row;
}

Result<void> audit(sqlite::Connection& db, const audit::Actor& actor, std::string_view action, nlohmann::json details)
{
    audit::NewAuditEvent event(actor, std::string(action));
    event.details = std::move(details);
    QV_TRY(audit::chain::append_event(db, std::move(event)));
    return {};
}

Result<void> lock(sqlite::Connection& db, std::string_view by, SystemUnlock system)
{
    auto row = QV_TRY(read(db));
    // Tested before the locked flag, so the call is refused when nothing can unlock now, even if
    // the program is already locked.
    if (!row.can_lock(system))
        return std::unexpected(refusal("no unlock method is set up"));
    if (row.locked)
        return {};
    // ?1 is used twice, which gives locked_at and updated_at the same timestamp.
    auto stmt = QV_TRY(
        db.prepare("UPDATE app_lock SET locked = 1, locked_at = ?1, locked_by = ?2, updated_at = ?1 WHERE id = 1"));
    QV_TRY(stmt.bind_all(ids::now_timestamp(), by));
    QV_TRY(stmt.run());
    return audit(db, audit::Actor::system(), "app.lock", { { "by", by } });
}

Result<void> unlock(sqlite::Connection& db, LockMethod method)
{
    // Nothing is verified in this function; it relies on the caller having had the user confirmed.
    // A passcode has to be compared with the stored digest, which unlock_with_passcode() does.
    if (method == LockMethod::passcode)
        return std::unexpected(refusal("the passcode is checked here, not by macOS"));
    auto row = QV_TRY(read(db));
    if (!row.allows(method))
        return std::unexpected(refusal(fmt::format("{} is not an unlock method", to_string(method))));
    QV_TRY(update_unlocked(db));
    return audit(db, audit::Actor::user(), "app.unlock", { { "method", to_string(method) } });
}

Result<void> set_methods(sqlite::Connection& db, std::span<const LockMethod> methods)
{
    QV_TRY(refuse_when_locked(db));
    auto list = nlohmann::json::array();
    std::vector<LockMethod> kept;
    // The first occurrence keeps its place: touch_id, passcode, touch_id is stored as
    // ["touch-id","passcode"]. An empty span stores an empty list, after which lock() refuses.
    for (auto method : methods)
        if (std::find(kept.begin(), kept.end(), method) == kept.end()) {
            kept.push_back(method);
            list.push_back(to_string(method));
        }
    auto stmt = QV_TRY(db.prepare("UPDATE app_lock SET methods_json = ?1, updated_at = ?2 WHERE id = 1"));
    QV_TRY(stmt.bind_all(list.dump(), ids::now_timestamp()));
    QV_TRY(stmt.run());
    return audit(db, audit::Actor::user(), "app.lock.methods", { { "methods", list } });
}

Result<void> clear_passcode(sqlite::Connection& db)
{
    QV_TRY(refuse_when_locked(db));
    // The three columns are cleared together because has_passcode() looks at the hash alone. The
    // failure count and any running wait stay as they are.
    auto stmt = QV_TRY(db.prepare("UPDATE app_lock SET passcode_hash = NULL, passcode_salt = NULL, "
                                  "passcode_iterations = NULL, updated_at = ?1 WHERE id = 1"));
    QV_TRY(stmt.bind_all(ids::now_timestamp()));
    QV_TRY(stmt.run());
    return audit(db, audit::Actor::user(), "app.lock.passcode.clear", nlohmann::json::object());
}

Result<void> set_passcode(database::SharedConnection& db, std::string_view passcode)
{
    auto chars = unicode::count_chars(passcode);
    if (chars < min_passcode_chars || chars > max_passcode_chars)
        return std::unexpected(refusal("a passcode needs 4 to 128 characters"));
    {
        // Refused early so a locked program spends no derivation; checked again before writing.
        auto held = db.lock();
        QV_TRY(refuse_when_locked(*held));
    }
    // A fresh salt for each call, so setting the same passcode again gives a different digest.
    std::array<std::uint8_t, salt_bytes> salt {};
    if (::getentropy(salt.data(), salt.size()) != 0)
        return std::unexpected(refusal(fmt::format("no random source: {}", std::strerror(errno))));
    // Read once, so the count stored below is the one the digest was derived with.
    const std::uint32_t iterations = iterations_for_new_passcodes();
    auto digest = pbkdf2_sha256(bytes_of(passcode), salt, iterations);

    auto held = db.lock();
    QV_TRY(refuse_when_locked(*held));
    // Digest, salt and count change in one statement, so a reader never pairs a new digest with an
    // old salt. A new passcode also starts with no failures and no wait.
    auto stmt
        = QV_TRY(held->prepare("UPDATE app_lock SET passcode_hash = ?1, passcode_salt = ?2, passcode_iterations = ?3, "
                               "failed_attempts = 0, retry_after_ms = 0, updated_at = ?4 WHERE id = 1"));
    QV_TRY(stmt.bind_all(to_hex(digest), to_hex(salt), iterations, ids::now_timestamp()));
    QV_TRY(stmt.run());
    return audit(*held, audit::Actor::user(), "app.lock.passcode.set", nlohmann::json::object());
}

Result<UnlockResult> unlock_with_passcode(database::SharedConnection& db, std::string_view passcode)
{
    // Held for the whole call, derivation included, and taken before the database lock. Code that
    // took the two in the opposite order could deadlock with this.
    std::lock_guard attempts(attempts_mutex());
    for (;;) {
        LockRow checked;
        StoredPasscode stored;
        {
            auto held = db.lock();
            auto now = now_ms();
            checked = QV_TRY(read(*held));
            stored = QV_TRY(stored_passcode(checked));
            // An attempt made during the wait is answered without a derivation and is not counted.
            // With retry_after_ms 50,000 ahead of now, the answer is wait with 50,000.
            if (checked.retry_after_ms > now)
                return UnlockResult { UnlockResult::Kind::wait,
                    static_cast<std::uint64_t>(checked.retry_after_ms - now) };
        }
        auto derived = pbkdf2_sha256(bytes_of(passcode), stored.salt, stored.iterations);
        bool right = digests_equal(stored.digest, derived);
        // The derived digest is wiped as soon as it has been compared; only the yes or no is
        // needed from here on.
        OPENSSL_cleanse(derived.data(), derived.size());

        auto held = db.lock();
        auto row = QV_TRY(read(*held));
        // The passcode or the methods changed while it was derived: check against what is
        // stored now.
        if (!same_material(checked, row))
            continue;
        // The lock taken above is held through the comparison of the rows, the write and the audit
        // entry, so no change to the material can slip in between.
        if (right) {
            QV_TRY(update_unlocked(*held));
            QV_TRY(audit(*held, audit::Actor::user(), "app.unlock", { { "method", "passcode" } }));
            return UnlockResult { UnlockResult::Kind::unlocked, 0 };
        }
        // Passes the row just read, not the earlier one: a failed account password may have been
        // counted during the derivation, and counting from the old row would lose it.
        auto wait = QV_TRY(record_failed_attempt(*held, row, LockMethod::passcode));
        return UnlockResult { UnlockResult::Kind::wrong, wait };
    }
}

std::uint64_t remaining_wait(const LockRow& row, std::int64_t now)
{
    // Compared before subtracting, since a negative difference would turn into a huge unsigned
    // wait.
    return row.retry_after_ms > now ? static_cast<std::uint64_t>(row.retry_after_ms - now) : 0;
}

Result<std::uint64_t> record_failed_attempt(sqlite::Connection& db, const LockRow& row, LockMethod method)
{
    // The counter stops at its maximum; wrapping to 0 would lift the wait.
    auto count = row.failed_attempts == std::numeric_limits<std::uint32_t>::max() ? row.failed_attempts
                                                                                  : row.failed_attempts + 1;
    auto wait = wait_after(count);
    auto stmt = QV_TRY(
        db.prepare("UPDATE app_lock SET failed_attempts = ?1, retry_after_ms = ?2, updated_at = ?3 WHERE id = 1"));
    // Stored as the moment the wait ends, not as its length, so it outlasts a restart. With a wait
    // of 0 that moment is now, which counts as already over.
    QV_TRY(stmt.bind_all(count, now_ms() + static_cast<std::int64_t>(wait), ids::now_timestamp()));
    QV_TRY(stmt.run());
    QV_TRY(audit(
        db, audit::Actor::user(), "app.unlock.failed", { { "method", to_string(method) }, { "attempts", count } }));
    return wait;
}

std::uint64_t wait_after(std::uint32_t attempts)
{
    if (attempts < 5)
        return 0;
    // The fifth failure shifts by 0 and gives 30,000 ms, the eighth by 3 and gives 240,000, and
    // the tenth by 5 would give 960,000 and is cut to 900,000. Capping the shift at 10 keeps it
    // valid for a 64-bit value however high the count goes.
    std::uint32_t shift = std::min<std::uint32_t>(attempts - 5, 10);
    return std::min<std::uint64_t>(900'000, std::uint64_t { 30'000 } << shift);
}

std::int64_t now_ms()
{
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

Digest pbkdf2_sha256(
    std::span<const std::uint8_t> passcode, std::span<const std::uint8_t> salt, std::uint32_t iterations)
{
    Digest out {};
    // Fails only for an iteration count of 0 or beyond int, which the callers never pass (a
    // damaged stored count is refused before); the zero digest then matches no stored one.
    if (iterations == 0 || iterations > static_cast<std::uint32_t>(std::numeric_limits<int>::max())
        || PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(passcode.data()), static_cast<int>(passcode.size()),
               salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
               static_cast<int>(out.size()), out.data())
            != 1)
        out.fill(0);
    return out;
}

bool digests_equal(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    // The sizes must be compared first, because CRYPTO_memcmp reads a.size() bytes from both
    // spans.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string to_hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto byte : bytes) {
        // High half first, the order from_hex() expects: 0xAF becomes "af".
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0xF]);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text)
{
    // Empty text is even and gives an empty vector, not none; as a stored digest it matches
    // nothing, because digests_equal() also compares sizes.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = hex::digit_value(text[i]);
        int low = hex::digit_value(text[i + 1]);
        // Checked before the halves are joined, since a negative digit value would corrupt the
        // byte. For "4f" they are 4 and 15, giving 79.
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return out;
}

} // namespace quorvane::store::app_lock
