/*
 * Covers the lock that keeps the app closed until the user proves who they are, from its small
 * helpers up to the stored state. Digest, hex and waiting-time functions are checked by themselves
 * first. The row tests then read and change the app_lock table, where the listed methods, the
 * passcode material, the lock flag and the failure count live together and decide whether lock and
 * unlock are allowed. Passcode tests work through a shared connection, because
 * unlock_with_passcode takes one and may run on several threads at once.
 */
#include "core/store/app_lock.h"

#include "core/tests/store/store_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quorvane::store::app_lock {
namespace {

using testing_support::AppDatabase;

// Only a view of the caller's characters: the text must outlive the span, which holds for literals
// and for arguments used within one call.
std::span<const std::uint8_t> bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

TEST(AppLockDigest, MatchesPublishedPbkdf2HmacSha256Vectors)
{
    struct Vector {
        std::string password;
        std::string salt;
        std::uint32_t iterations;
        std::string first_32_bytes;
    };
    // PBKDF2 builds its output in independent blocks of the hash's size, 32 bytes for SHA-256, so
    // the start of a longer published result is also the right answer for a 32-byte key. The
    // second vector runs many rounds and would expose a mistake in chaining them that a single
    // round cannot show.
    const std::vector<Vector> vectors = {
        { "passwd", "salt", 1, "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5" },
        { "Password", "NaCl", 80000, "4ddc1f9a8753e5b38e315758593ec76038f07aaabca1c6f932638d0b67bc52f2" },
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.password);
        EXPECT_EQ(to_hex(pbkdf2_sha256(bytes(v.password), bytes(v.salt), v.iterations)), v.first_32_bytes);
    }
}

TEST(AppLockDigest, ComparesWholeDigestsOfEqualLength)
{
    std::vector<std::uint8_t> a(32, 7), b(32, 7), shorter(31, 7);
    EXPECT_TRUE(digests_equal(a, b));
    // Only the last byte differs, so a comparison that stops early would miss it. The shorter
    // digest below equals the start of the longer one and must still not match.
    b[31] = 8;
    EXPECT_FALSE(digests_equal(a, b));
    EXPECT_FALSE(digests_equal(shorter, a));
    EXPECT_TRUE(digests_equal({}, {}));
}

TEST(AppLockHex, DecodesEitherCaseAndRefusesAnythingElse)
{
    const std::vector<std::uint8_t> expected = { 0x00, 0xAB };
    EXPECT_EQ(from_hex("00ab"), expected);
    EXPECT_EQ(from_hex("00AB"), expected);
    EXPECT_EQ(to_hex(expected), "00ab");
    EXPECT_EQ(from_hex(""), std::vector<std::uint8_t> {});
    // "+1" and " 1" have an even length and are accepted by many number parsers, so they show that
    // each character must be a hex digit. "0", "abc" and the accented text have an odd number of
    // bytes.
    for (std::string_view bad : { "0", "0g", "+1", " 1", "0\xc3\xa9", "abc" }) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_EQ(from_hex(bad), std::nullopt);
    }
}

TEST(AppLockWait, NoneBelowFiveThenDoublingToTheCap)
{
    // From the fifth failure on, the wait is 30,000 doubled once for each further failure: nine
    // failures give 30,000 x 16 = 480,000. Ten would give 960,000 and are held at 900,000. The
    // last row makes sure that a huge count reaches the cap instead of overflowing while doubling.
    const std::vector<std::pair<std::uint32_t, std::uint64_t>> table = {
        { 0, 0 },
        { 1, 0 },
        { 4, 0 },
        { 5, 30'000 },
        { 6, 60'000 },
        { 7, 120'000 },
        { 8, 240'000 },
        { 9, 480'000 },
        { 10, 900'000 },
        { 16, 900'000 },
        { 4'000'000'000u, 900'000 },
    };
    for (auto [attempts, wait] : table) {
        SCOPED_TRACE(attempts);
        EXPECT_EQ(wait_after(attempts), wait);
    }
}

TEST(AppLockRow, FreshRowHasNothingSetUp)
{
    AppDatabase db;
    auto row = read(db.connection);
    ASSERT_TRUE(row) << row.error().display();
    EXPECT_TRUE(row->methods.empty());
    EXPECT_FALSE(row->has_passcode());
    EXPECT_FALSE(row->locked);
    EXPECT_EQ(row->failed_attempts, 0u);
    EXPECT_EQ(row->retry_after_ms, 0);
    // System unlock being available is not enough: a method must also be listed, otherwise locking
    // would leave no agreed way back in.
    EXPECT_FALSE(row->can_lock(SystemUnlock::available));
    EXPECT_EQ(lock(db.connection, "tile", SystemUnlock::available).error().display(),
        "invalid input: no unlock method is set up");
}

TEST(AppLockRow, UnreadableMethodListsReadAsEmpty)
{
    // A single unknown entry empties the whole list, so the valid "passcode" beside "face-id" is
    // not kept. Reading still succeeds, which leaves the app usable with no method set up.
    for (std::string_view stored : { R"(["passcode","face-id"])", R"({"0":"passcode"})", "not json", "[1]" }) {
        SCOPED_TRACE(std::string(stored));
        AppDatabase db;
        auto stmt = db.connection.prepare("UPDATE app_lock SET methods_json = ?1");
        ASSERT_TRUE(stmt && stmt->bind(1, stored) && stmt->run());
        auto row = read(db.connection);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->methods.empty());
    }
}

TEST(AppLockRow, SystemMethodsCountOnlyWhileTheAccountPasswordIsAvailable)
{
    struct Case {
        std::vector<LockMethod> methods;
        bool passcode;
        bool available_locks;
        bool unavailable_locks;
    };
    // A passcode counts only when it is both listed and stored, as the first and last rows show
    // from either side. Touch ID and the Mac password count only while system unlock is available,
    // so with it unavailable a listed and stored passcode is the one thing that still permits
    // locking.
    const std::vector<Case> cases = {
        { { LockMethod::passcode }, false, false, false },
        { { LockMethod::passcode }, true, true, true },
        { { LockMethod::touch_id }, false, true, false },
        { { LockMethod::mac_password }, false, true, false },
        { { LockMethod::mac_password, LockMethod::passcode }, true, true, true },
        { {}, true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.methods.size() << " methods, passcode " << c.passcode);
        LockRow row;
        row.methods = c.methods;
        // Salt and iteration count stay unset, so can_lock goes by the presence of the hash alone.
        // Damaged material is noticed later, when unlocking.
        if (c.passcode)
            row.passcode_hash = std::string(64, '0');
        EXPECT_EQ(row.can_lock(SystemUnlock::available), c.available_locks);
        EXPECT_EQ(row.can_lock(SystemUnlock::unavailable), c.unavailable_locks);
    }
}

class AppLockStore : public testing::Test {
protected:
    AppDatabase db;

    std::int64_t events(std::string_view action)
    {
        return db.count(fmt::format("SELECT count(*) FROM audit_events WHERE action = '{}'", action));
    }
    // An ASSERT inside a helper leaves only the helper, so after a failure here the calling test
    // still goes on.
    void methods(std::vector<LockMethod> list)
    {
        auto done = set_methods(db.connection, list);
        ASSERT_TRUE(done) << done.error().display();
    }
};

TEST_F(AppLockStore, LockingTwiceKeepsTheFirstOwnerAndOneEntry)
{
    methods({ LockMethod::touch_id });
    ASSERT_TRUE(lock(db.connection, "acme.first", SystemUnlock::available));
    // Locking an app that is already locked succeeds but changes nothing: the first owner stays
    // and no second audit entry is written.
    ASSERT_TRUE(lock(db.connection, "acme.second", SystemUnlock::available));
    EXPECT_EQ(db.text("SELECT locked_by FROM app_lock"), "acme.first");
    EXPECT_EQ(events("app.lock"), 1);
    EXPECT_EQ(db.text("SELECT details_json FROM audit_events WHERE action = 'app.lock'"), R"({"by":"acme.first"})");
}

TEST_F(AppLockStore, SetMethodsDropsRepeatsAndRefusesWhileLocked)
{
    methods({ LockMethod::touch_id, LockMethod::passcode, LockMethod::touch_id });
    // Repeats are dropped and the first occurrence decides the position, so the user's order is
    // kept.
    EXPECT_EQ(db.text("SELECT methods_json FROM app_lock"), R"(["touch-id","passcode"])");
    ASSERT_TRUE(lock(db.connection, "t", SystemUnlock::available));
    std::vector<LockMethod> none;
    EXPECT_EQ(set_methods(db.connection, none).error().display(), "invalid input: Quorvane is locked");
    // Neither the methods nor the passcode may change while locked, because the way to unlock must
    // stay the one in force when the lock was set.
    EXPECT_EQ(clear_passcode(db.connection).error().display(), "invalid input: Quorvane is locked");
    EXPECT_EQ(db.text("SELECT methods_json FROM app_lock"), R"(["touch-id","passcode"])");
}

TEST_F(AppLockStore, UnlockFollowsTheTouchIdFallbackAndResetsTheThrottle)
{
    methods({ LockMethod::touch_id });
    // Sets the locked state and the throttle directly, so the reset can be seen without producing
    // real failures first.
    db.exec("UPDATE app_lock SET failed_attempts = 7, retry_after_ms = 99, locked = 1, locked_by = 'x'");
    ASSERT_TRUE(unlock(db.connection, LockMethod::mac_password));
    // The columns are joined into one text: a 0 each for locked, failed_attempts and
    // retry_after_ms, then '-' for a locked_by that is null again.
    EXPECT_EQ(
        db.text("SELECT locked || failed_attempts || retry_after_ms || ifnull(locked_by, '-') FROM app_lock"), "000-");
    EXPECT_EQ(
        db.text("SELECT details_json FROM audit_events WHERE action = 'app.unlock'"), R"({"method":"mac-password"})");

    methods({ LockMethod::mac_password });
    // The fallback works one way only: a list with touch-id also accepts the Mac password, but a
    // list with just the Mac password does not accept touch-id.
    EXPECT_EQ(unlock(db.connection, LockMethod::touch_id).error().display(),
        "invalid input: touch-id is not an unlock method");
    EXPECT_EQ(unlock(db.connection, LockMethod::passcode).error().display(),
        "invalid input: the passcode is checked here, not by macOS");
    EXPECT_EQ(events("app.unlock"), 1);
}

class AppLockPasscode : public AppLockStore {
protected:
    // Takes the connection out of the base fixture's db, which is built earlier because base
    // members come first. From here on tests use text and exec below, not db or the helpers built
    // on it.
    database::SharedConnection shared { std::move(db.connection) };

    // Holds the shared connection's lock until it returns. A query without a row fails the test,
    // and numbers are cast to TEXT in the SQL so that one helper serves all columns.
    std::string text(const std::string& sql)
    {
        auto held = shared.lock();
        auto stmt = held->prepare(sql);
        EXPECT_TRUE(stmt && stmt->step().value_or(false));
        return stmt ? stmt->column_text(0).value_or("<null>") : "<error>";
    }
    void exec(const std::string& sql)
    {
        auto held = shared.lock();
        ASSERT_TRUE(held->exec(sql));
    }
    // A passcode stored with a low work factor, so the throttle tests stay quick.
    void store_cheap(std::string_view passcode)
    {
        std::vector<std::uint8_t> salt(salt_bytes, 0x5a);
        // The count of 10 must match the one stored in the row, because unlocking computes the
        // digest again with the stored count.
        auto digest = pbkdf2_sha256(bytes(passcode), salt, 10);
        exec(fmt::format("UPDATE app_lock SET methods_json = '[\"passcode\"]', passcode_hash = '{}', "
                         "passcode_salt = '{}', passcode_iterations = 10",
            to_hex(digest), to_hex(salt)));
    }
};

TEST_F(AppLockPasscode, SetPasscodeStoresSaltedDigestAndNothingReadable)
{
    ASSERT_TRUE(set_passcode(shared, "ümlaut-pass"));
    auto salt = from_hex(text("SELECT passcode_salt FROM app_lock"));
    ASSERT_TRUE(salt);
    EXPECT_EQ(salt->size(), salt_bytes);
    EXPECT_EQ(text("SELECT CAST(passcode_iterations AS TEXT) FROM app_lock"), "600000");
    // The salt is not known beforehand, so it is read back and the digest recomputed from it. The
    // non-ASCII letter shows that the passcode's bytes are hashed as they are.
    EXPECT_EQ(text("SELECT passcode_hash FROM app_lock"),
        to_hex(pbkdf2_sha256(bytes("ümlaut-pass"), *salt, passcode_iterations)));
    EXPECT_EQ(text("SELECT details_json FROM audit_events WHERE action = 'app.lock.passcode.set'"), "{}");
    // Storing a passcode does not switch it on as an unlock method. That takes a separate
    // set_methods call.
    EXPECT_EQ(text("SELECT methods_json FROM app_lock"), "[]");
}

TEST_F(AppLockPasscode, DamagedOrMissingMaterialIsRefused)
{
    exec("UPDATE app_lock SET methods_json = '[\"passcode\"]'");
    EXPECT_EQ(unlock_with_passcode(shared, "abcd").error().display(), "invalid input: no passcode is set");
    // One column is spoiled at a time: a hash of odd length, a salt that is not hex, and a count
    // of zero. store_cheap writes a complete row before each, so the spoiled column of one case
    // does not carry over into the next.
    for (std::string_view update : { "passcode_hash = 'abc'", "passcode_salt = 'zz'", "passcode_iterations = 0" }) {
        SCOPED_TRACE(std::string(update));
        store_cheap("abcd");
        exec(fmt::format("UPDATE app_lock SET {}", update));
        EXPECT_EQ(
            unlock_with_passcode(shared, "abcd").error().display(), "invalid input: the stored passcode is damaged");
    }
    store_cheap("abcd");
    // The passcode is correct and its material intact, but it is no longer listed as a method, and
    // that alone refuses it.
    exec("UPDATE app_lock SET methods_json = '[\"touch-id\"]'");
    EXPECT_EQ(
        unlock_with_passcode(shared, "abcd").error().display(), "invalid input: the passcode is not an unlock method");
}

TEST_F(AppLockPasscode, ShortStoredDigestNeverMatches)
{
    store_cheap("abcd");
    // 62 hex digits decode cleanly to 31 bytes, so this is not reported as damage. The length
    // differs from the computed 32 bytes, and the right passcode must count as wrong, not match on
    // the shared start.
    exec("UPDATE app_lock SET passcode_hash = substr(passcode_hash, 1, 62)");
    auto result = unlock_with_passcode(shared, "abcd");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, UnlockResult::Kind::wrong);
}

TEST_F(AppLockPasscode, ConcurrentWrongAttemptsEachCount)
{
    store_cheap("right");
    std::vector<std::thread> threads;
    // Four attempts stay below the five at which waiting begins, so none is turned away by the
    // throttle. If two threads read the same old count before writing, an attempt would be lost
    // and the total would end below 4.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { (void)unlock_with_passcode(shared, "wrong"); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(text("SELECT CAST(failed_attempts AS TEXT) FROM app_lock"), "4");
    EXPECT_EQ(text("SELECT CAST(count(*) AS TEXT) FROM audit_events WHERE action = 'app.unlock.failed'"), "4");
}

} // namespace
} // namespace quorvane::store::app_lock
