/*
 * Drives the app lock through its commands: choosing methods, setting a passcode, locking, and
 * unlocking by passcode or account password. A scripted platform plays the password dialog, and
 * the tests read the lock's database row and audit entries beside the replies. Both ways of
 * unlocking feed one count of failures, which the database keeps across a restart. The account
 * password tests add a private PAM setup and start out locked.
 */
#include "app/commands/lock_commands.h"

#include "app/tests/commands/command_fixture.h"
#include "core/store/app_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <pwd.h>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;

// The window's password dialog, answered from a script; none is a cancel.
class PasswordPlatform : public ScriptedPlatform {
public:
    // Setting this to false takes the account password away, which leaves the passcode to decide
    // whether the app can lock.
    bool dialog = true;
    // Each prompt takes one entry from the front. An empty optional and a queue that has run out
    // both come back as a cancel.
    std::deque<std::optional<std::string>> answers;
    // One entry for each dialog shown, cancelled ones included, so its size tells how often the
    // person was asked.
    std::vector<host::PasswordPrompt> prompts;
    std::vector<std::string> reasons;
    // How long the person takes to type each answer.
    std::chrono::milliseconds typing { 0 };

    bool can_ask_password() override { return dialog; }
    std::optional<host::Secret> ask_password(std::string_view reason, host::PasswordPrompt prompt) override
    {
        // The sleep comes before the mutex is taken. Unlock calls that were not kept apart could
        // then overlap here, instead of being lined up by this fake's own mutex.
        std::this_thread::sleep_for(typing);
        std::lock_guard lock(mutex);
        prompts.push_back(prompt);
        reasons.emplace_back(reason);
        if (answers.empty())
            return std::nullopt;
        // Moved out before pop_front destroys the element.
        auto answer = std::move(answers.front());
        answers.pop_front();
        if (!answer)
            return std::nullopt;
        return host::Secret(std::move(*answer));
    }
};

class LockCommands : public CommandTest {
public:
    // m_password is already built when the constructor body runs, so the scripted platform is in
    // place before SetUp.
    LockCommands() { m_platform = m_password; }

    void SetUp() override
    {
        CommandTest::SetUp();
        commands::lock_commands::register_commands(m_dispatcher);
        // These tests need valid digests, not the production work factor (the store's own test
        // derives with that).
        store::app_lock::use_passcode_iterations_for_tests(test_iterations);
    }
    void TearDown() override
    {
        // SetUp sets the count through a free function, not on the fixture, so it is put back here
        // or it would reach later tests in the same process.
        store::app_lock::use_passcode_iterations_for_tests(0);
        CommandTest::TearDown();
    }

    // A new program on the same data folder: the lock record is all that carries over.
    void restart()
    {
        // Both pointers are dropped before the database is opened again, because m_states shares
        // ownership of the old state. The dispatcher and the platform stay, so registered commands
        // and scripted answers carry on.
        m_states.reset();
        m_state.reset();
        auto db = store::database::open_app_database(m_data);
        ASSERT_TRUE(db) << db.error().display();
        m_state = std::make_shared<app::AppState>(m_data, "0.1.0-test", std::move(*db));
        m_states = std::make_shared<ipc::States>();
        m_states->manage<app::AppState>(m_state);
        m_states->manage<host::Platform>(m_platform);
    }

    json status() { return value("lock_status"); }
    void methods(json list)
    {
        EXPECT_TRUE(value("lock_set_methods", json { { "methods", std::move(list) } }).is_null());
    }
    void passcode(const std::string& text)
    {
        EXPECT_TRUE(value("lock_set_passcode", json { { "passcode", text } }).is_null());
    }
    // Returns the whole reply, because "wrong" and "wait" are ordinary results here and not
    // command errors.
    json attempt(const std::string& text) { return value("lock_unlock_passcode", json { { "passcode", text } }); }
    std::string message(const std::string& name, json args = json::object())
    {
        return error(name, std::move(args)).message;
    }
    // Reads the lock record past the commands. The name is pasted into the SQL and must be a real
    // column of app_lock; the cast lets numbers be compared as text.
    std::string column(const std::string& column)
    {
        auto db = m_state->lock_db();
        auto stmt = db->prepare("SELECT CAST(" + column + " AS TEXT) FROM app_lock");
        EXPECT_TRUE(stmt && stmt->step().value_or(false));
        // The first fallback turns a failed read into no value, the second turns no value into
        // "NULL", so a NULL column gives that word.
        return stmt->column_optional_text(0).value_or(std::nullopt).value_or("NULL");
    }
    // Pushes the stored retry time into the past, as the clock passing it would.
    void let_wait_pass() { ASSERT_TRUE(m_state->lock_db()->exec("UPDATE app_lock SET retry_after_ms = 1")); }
    // Lengthens the stored wait by an hour, as if the clock stood still while a slow loop runs.
    void hold_wait()
    {
        ASSERT_TRUE(m_state->lock_db()->exec("UPDATE app_lock SET retry_after_ms = retry_after_ms + 3600000"));
    }

    // Stored beside the digest with each passcode; the test of the stored count relies on that.
    static constexpr std::uint32_t test_iterations = 1000;
    // The same object as m_platform, kept under its own type so that tests can script answers and
    // read prompts.
    std::shared_ptr<PasswordPlatform> m_password = std::make_shared<PasswordPlatform>();
};

TEST_F(LockCommands, StatusOfAFreshRecord)
{
    m_password->dialog = false;
    auto reply = call("lock_status");
    ASSERT_EQ(reply.kind(), ipc::Reply::Kind::json);
    // The whole object is compared, so a field added to the status reply has to be added here too.
    EXPECT_EQ(
        reply.value(), json::parse(R"({"locked":false,"methods":[],"hasPasscode":false,"canLock":false,"retryInMs":0,
            "touchIdAvailable":false,"macPasswordAvailable":false})"));
}

TEST_F(LockCommands, PasscodeLengthCountsCodePoints)
{
    struct Case {
        std::string name;
        std::string passcode;
        bool accepted;
    };
    auto repeat = [](std::string_view piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    // The cases tell code points from bytes. 128 four-byte characters are 512 bytes and pass,
    // while 3 of them are 12 bytes and fail. The last case has 4 characters only if its spaces are
    // not trimmed.
    const std::vector<Case> cases = {
        { "3 code points", "abc", false },
        { "4 code points", "abcd", true },
        { "128 code points", repeat("a", 128), true },
        { "129 code points", repeat("a", 129), false },
        { "128 two-byte code points", repeat("\xc3\xa9", 128), true },
        { "128 four-byte emoji", repeat("\xf0\x9f\x94\x92", 128), true },
        { "3 code points in 12 bytes", repeat("\xf0\x9f\x94\x92", 3), false },
        { "spaces count and stay", "  a ", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = call("lock_set_passcode", json { { "passcode", c.passcode } });
        if (c.accepted) {
            EXPECT_EQ(reply.kind(), ipc::Reply::Kind::json) << reply.rejection_value().dump();
        } else {
            ASSERT_EQ(reply.kind(), ipc::Reply::Kind::error);
            EXPECT_EQ(reply.command_error(),
                (ipc::CommandError { "invalid-input", "invalid input: a passcode needs 4 to 128 characters" }));
        }
    }
    // Five of the eight cases are accepted, and each replaces the passcode before it; the three
    // refusals add no entry.
    EXPECT_EQ(audit_count("app.lock.passcode.set"), 5);
}

TEST_F(LockCommands, MethodArgumentsAreReadBeforeTheHandler)
{
    auto reply = call("lock_set_methods", json { { "methods", { "passcode", "face-id" } } });
    // An unknown method name fails while the arguments are read, which gives a rejection and not
    // the command error a handler returns.
    ASSERT_EQ(reply.kind(), ipc::Reply::Kind::rejection);
    EXPECT_NE(reply.rejection_text().find("invalid args `methods` for command `lock_set_methods`"), std::string::npos);
    EXPECT_EQ(call("lock_unlock_system", json { { "method", "retina" }, { "reason", "r" } }).kind(),
        ipc::Reply::Kind::rejection);
    // "passcode" in the same list was valid, yet nothing was stored: one bad name drops the whole
    // list.
    EXPECT_EQ(column("methods_json"), "[]");
}

TEST_F(LockCommands, MethodsAndPasscodeDecideWhetherItCanLock)
{
    m_password->dialog = false;
    // A method named twice is stored once.
    methods({ "passcode", "passcode" });
    EXPECT_EQ(column("methods_json"), R"(["passcode"])");
    // The method is on but no passcode exists, so locking now would leave no way back in.
    EXPECT_FALSE(status()["canLock"]);
    EXPECT_EQ(message("lock_now", { { "by", "acme.privacy" } }), "invalid input: no unlock method is set up");

    passcode("1234");
    EXPECT_TRUE(status()["hasPasscode"]);
    EXPECT_TRUE(status()["canLock"]);
    EXPECT_EQ(column("methods_json"), R"(["passcode"])");

    // Clearing removes the passcode and leaves the method switched on, which brings back the state
    // from before it was set.
    EXPECT_TRUE(value("lock_clear_passcode").is_null());
    EXPECT_EQ(status()["methods"], json({ "passcode" }));
    EXPECT_FALSE(status()["canLock"]);

    methods(json::array());
    EXPECT_EQ(column("methods_json"), "[]");
    // The two calls to methods() each leave an entry, including the one that empties the list.
    EXPECT_EQ(audit_count("app.lock.methods"), 2);
    EXPECT_EQ(audit_count("app.lock.passcode.clear"), 1);
}

TEST_F(LockCommands, LockNowChecksItsOwnerAndRefusesWithoutAUsableMethod)
{
    m_password->dialog = false;
    // A method that is switched on is not enough; it must also work here. Without a dialog neither
    // of the two system methods does, so both attempts to lock are refused.
    methods({ "touch-id" });
    EXPECT_EQ(message("lock_now", { { "by", "t" } }), "invalid input: no unlock method is set up");
    methods({ "mac-password" });
    EXPECT_EQ(message("lock_now", { { "by", "t" } }), "invalid input: no unlock method is set up");

    methods({ "passcode" });
    passcode("1234");
    EXPECT_EQ(message("lock_now", { { "by", "" } }), "invalid input: invalid lock owner");
    // An owner is 1 to 129 characters long: 0 and 130 are refused, 129 is accepted.
    EXPECT_EQ(message("lock_now", { { "by", std::string(130, 'x') } }), "invalid input: invalid lock owner");
    EXPECT_TRUE(value("lock_now", json { { "by", std::string(129, 'x') } }).is_null());
    // Locking twice succeeds without changing anything: the first owner stays and no second audit
    // entry is written.
    EXPECT_TRUE(value("lock_now", json { { "by", "second" } }).is_null());
    EXPECT_EQ(column("locked_by"), std::string(129, 'x'));
    EXPECT_EQ(audit_count("app.lock"), 1);
    EXPECT_TRUE(status()["locked"]);
}

TEST_F(LockCommands, ChangesAreRefusedWhileLocked)
{
    methods({ "passcode" });
    passcode("1234");
    ASSERT_TRUE(value("lock_now", json { { "by", "t" } }).is_null());
    // Taken after locking, so that the comparison below covers just the refused calls.
    auto before = column("passcode_hash");
    const std::string locked = "invalid input: Quorvane is locked";
    // The three changes would each open a way around the lock, so all give the same refusal and
    // leave the record as it was.
    EXPECT_EQ(message("lock_set_methods", { { "methods", json::array() } }), locked);
    EXPECT_EQ(message("lock_set_passcode", { { "passcode", "5678" } }), locked);
    EXPECT_EQ(message("lock_clear_passcode"), locked);
    EXPECT_EQ(column("passcode_hash"), before);
    EXPECT_EQ(column("methods_json"), R"(["passcode"])");
}

TEST_F(LockCommands, WrongPasscodesBackOffAndTheCounterOutlivesARestart)
{
    methods({ "passcode" });
    passcode("right-one");
    ASSERT_TRUE(value("lock_now", json { { "by", "t" } }).is_null());
    // The first four failures cost no wait; the fifth starts one of 30 seconds.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(attempt("nope"), json::parse(R"({"result":"wrong","retryInMs":0})")) << i;
    EXPECT_EQ(attempt("nope"), json::parse(R"({"result":"wrong","retryInMs":30000})"));

    // During a wait even the right passcode is answered with "wait". Such an attempt is not
    // counted either, so the counter stays at 5.
    auto waiting = attempt("right-one");
    EXPECT_EQ(waiting["result"], "wait");
    EXPECT_GT(waiting["retryInMs"].get<std::uint64_t>(), 0u);
    // The reply gives the time left, which shrinks as the test runs, so a range is checked and not
    // an exact value.
    EXPECT_LE(waiting["retryInMs"].get<std::uint64_t>(), 30000u);
    EXPECT_EQ(column("failed_attempts"), "5");

    // Lock, counter and wait are all in the database, so starting the program again does not
    // shorten the wait.
    restart();
    EXPECT_TRUE(status()["locked"]);
    EXPECT_GT(status()["retryInMs"].get<std::uint64_t>(), 0u);
    EXPECT_EQ(attempt("right-one")["result"], "wait");
    let_wait_pass();
    EXPECT_EQ(status()["retryInMs"], 0);
    EXPECT_EQ(attempt("nope"), json::parse(R"({"result":"wrong","retryInMs":60000})"));
    // The wait doubles with each failure: 30 s at the fifth, 60 s at the sixth, then 120, 240 and
    // 480 s. The tenth would be 960 s but is held at 900 s, and the eleventh stays there.
    for (std::uint64_t wait : { 120000, 240000, 480000, 900000, 900000 }) {
        let_wait_pass();
        EXPECT_EQ(attempt("nope")["retryInMs"], wait);
    }
    // Five failures before the restart, one after it and five in the loop make 11.
    EXPECT_EQ(audit_count("app.unlock.failed", "details_json = '{\"attempts\":11,\"method\":\"passcode\"}'"), 1);

    let_wait_pass();
    EXPECT_EQ(attempt("right-one"), json::parse(R"({"result":"unlocked"})"));
    EXPECT_FALSE(status()["locked"]);
    EXPECT_EQ(column("failed_attempts"), "0");
    // A success resets the counter, so this failure counts as the first again and costs no wait.
    // It also shows that a passcode is still checked while the app is unlocked.
    EXPECT_EQ(attempt("nope"), json::parse(R"({"result":"wrong","retryInMs":0})"));
}

TEST_F(LockCommands, ScriptedGuessingIsHeldByTheBackOff)
{
    methods({ "passcode" });
    passcode("7391");
    ASSERT_TRUE(value("lock_now", json { { "by", "t" } }).is_null());
    int unlocked = 0;
    // Tries every four-digit code, the right one, 7391, among them. Guesses 0000 to 0004 use up
    // the five failures, and from 0005 on each guess meets the wait.
    for (int guess = 0; guess < 10000; ++guess) {
        if (attempt(fmt::format("{:04}", guess))["result"] == "unlocked")
            ++unlocked;
        // The first wait is half a minute; a loaded machine may take longer for the loop.
        if (guess == 4)
            hold_wait();
    }
    EXPECT_EQ(unlocked, 0);
    // Still 5 after 10000 guesses, so the ones made during the wait were not counted.
    EXPECT_EQ(column("failed_attempts"), "5");
    EXPECT_TRUE(status()["locked"]);
}

TEST_F(LockCommands, PasscodeUnlockNeedsTheMethodAndAStoredPasscode)
{
    // A stored passcode does not unlock while its method is off. The second half turns this
    // around, with the method on and no passcode stored.
    passcode("1234");
    EXPECT_EQ(message("lock_unlock_passcode", { { "passcode", "1234" } }),
        "invalid input: the passcode is not an unlock method");
    methods({ "passcode" });
    EXPECT_TRUE(value("lock_clear_passcode").is_null());
    EXPECT_EQ(message("lock_unlock_passcode", { { "passcode", "1234" } }), "invalid input: no passcode is set");
}

TEST_F(LockCommands, SettingAPasscodeClearsTheThrottle)
{
    methods({ "passcode" });
    passcode("1234");
    // The app is not locked here, yet wrong passcodes count all the same, and the fifth starts the
    // wait.
    for (int i = 0; i < 5; ++i)
        attempt("0000");
    EXPECT_GT(status()["retryInMs"].get<std::uint64_t>(), 0u);
    // A new passcode clears the counter and the wait together, so it can be used at once.
    passcode("5678");
    EXPECT_EQ(status()["retryInMs"], 0);
    EXPECT_EQ(column("failed_attempts"), "0");
    EXPECT_EQ(attempt("5678")["result"], "unlocked");
    // The entry is written for a correct passcode even though this test never locked the app.
    EXPECT_EQ(audit_count("app.unlock", "details_json = '{\"method\":\"passcode\"}'"), 1);
}

TEST_F(LockCommands, APasscodeVerifiesWithTheCountStoredBesideIt)
{
    methods({ "passcode" });
    passcode("kept-count");
    EXPECT_EQ(column("passcode_iterations"), std::to_string(test_iterations));
    // Moves the current count away from the 1000 stored with the digest. Checking with the current
    // count would give another digest and refuse the right passcode.
    store::app_lock::use_passcode_iterations_for_tests(0);
    restart();
    // Shows that the check still tells passcodes apart before the right one is tried.
    EXPECT_EQ(attempt("nope")["result"], "wrong");
    EXPECT_EQ(attempt("kept-count")["result"], "unlocked");
}

TEST_F(LockCommands, SystemUnlockRequestsAreCheckedBeforeAnyDialog)
{
    methods({ "mac-password" });
    const std::string invalid = "invalid input: invalid unlock request";
    // "passcode" is a known method name, so it gets past the argument reading, and the handler
    // refuses it as not a system method.
    EXPECT_EQ(message("lock_unlock_system", { { "method", "passcode" }, { "reason", "r" } }), invalid);
    EXPECT_EQ(message("lock_unlock_system", { { "method", "mac-password" }, { "reason", " \t " } }), invalid);
    // A reason of 201 characters is too long, and one of nothing but white space counts as
    // missing.
    EXPECT_EQ(
        message("lock_unlock_system", { { "method", "mac-password" }, { "reason", std::string(201, 'r') } }), invalid);
    // Having mac-password on does not allow touch-id.
    EXPECT_EQ(message("lock_unlock_system", { { "method", "touch-id" }, { "reason", "r" } }),
        "invalid input: that unlock method is not allowed");
    m_password->dialog = false;
    EXPECT_EQ(message("lock_unlock_system", { { "method", "mac-password" }, { "reason", "r" } }),
        "invalid input: the account password cannot be asked for here");
    // None of the five refused requests reached the dialog.
    EXPECT_TRUE(m_password->prompts.empty());
}

// The account password through the real PAM library, redirected by pam_wrapper to a private
// service folder whose "login" stack is pam_matrix over a password file. Runs only under the
// preload (the ctest entry app.lock_account_password).
class LockAccountPassword : public LockCommands {
public:
    // pam_wrapper reads its service folder once per process, so the suite shares one.
    static void SetUpTestSuite()
    {
        // Without the preload nothing is created, and SetUp skips each test of the suite.
        if (!std::getenv("PAM_WRAPPER"))
            return;
        // mkdtemp writes the chosen name over the six X's, so it needs a string it can change.
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-pam-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        s_folder = pattern;
        auto services = s_folder / "pam.d";
        std::filesystem::create_directories(services);
        auto passdb = s_folder / "passdb";
        // The entry is for the user the test runs as, with the password the tests treat as right
        // and the service name "login". The temporary stream closes at the end of the statement,
        // so the file is complete before PAM reads it.
        std::ofstream(passdb) << ::getpwuid(::geteuid())->pw_name << ":" << right_password << ":login\n";
        // The password check and the account check both use the same password file.
        std::ofstream(services / "login")
            << "auth required " PAM_MATRIX_MODULE " passdb=" << passdb.string() << "\n"
            << "account required " PAM_MATRIX_MODULE " passdb=" << passdb.string() << "\n";
        ::setenv("PAM_WRAPPER_SERVICE_DIR", services.c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        // With an error code remove_all reports a failure instead of throwing, so a failed cleanup
        // does not fail the run.
        std::error_code ignored;
        if (!s_folder.empty())
            std::filesystem::remove_all(s_folder, ignored);
    }

    void SetUp() override
    {
        if (!std::getenv("PAM_WRAPPER"))
            GTEST_SKIP() << "needs libpam_wrapper preloaded";
        LockCommands::SetUp();
        // Only touch-id is switched on, yet locking works and the tests unlock with mac-password:
        // allowing touch-id allows the account password too. The reverse does not hold, as the
        // request checks above show.
        methods({ "touch-id" });
        ASSERT_TRUE(value("lock_now", json { { "by", "acme.privacy" } }).is_null());
    }

    json unlock() { return value("lock_unlock_system", json { { "method", "mac-password" }, { "reason", reason } }); }

    // Every stored and logged text of the data folder.
    std::string everything_written()
    {
        std::string all;
        for (auto& entry : std::filesystem::recursive_directory_iterator(m_data))
            if (entry.is_regular_file()) {
                // Binary mode keeps the bytes as they are, so the search also covers the raw pages
                // of the database files.
                std::ifstream in(entry.path(), std::ios::binary);
                all.append(std::istreambuf_iterator<char>(in), {});
            }
        return all;
    }

    static constexpr const char* right_password = "Tr0ub4dor-secret";
    // Static because the suite's setup and teardown are static and share one folder. It stays
    // empty when the preload is missing.
    static inline std::filesystem::path s_folder;
    // The outer spaces are deliberate: the dialog must receive the reason exactly as it was sent.
    const std::string reason = "  unlock Quorvane  ";
};

TEST_F(LockAccountPassword, RightPasswordUnlocksAndAuditsTheMethod)
{
    EXPECT_TRUE(status()["macPasswordAvailable"]);
    EXPECT_TRUE(status()["canLock"]);
    // A single command asks twice: the wrong answer leads to a second prompt, marked after_wrong,
    // and the right one then unlocks.
    m_password->answers = { "not-it", right_password };
    EXPECT_EQ(unlock(), true);
    EXPECT_FALSE(status()["locked"]);
    EXPECT_EQ(m_password->prompts, (std::vector { host::PasswordPrompt::first, host::PasswordPrompt::after_wrong }));
    EXPECT_EQ(m_password->reasons.front(), reason);
    EXPECT_EQ(audit_count("app.unlock", "details_json = '{\"method\":\"mac-password\"}'"), 1);
    {
        // The checkpoint moves the write-ahead log into the main database file and empties the
        // log. The block gives the handle back before the files are read.
        auto db = m_state->lock_db();
        ASSERT_TRUE(db->exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // Neither the wrong nor the right password may be left anywhere in the data folder.
    EXPECT_EQ(everything_written().find("not-it"), std::string::npos);
    EXPECT_EQ(everything_written().find(right_password), std::string::npos);
}

TEST_F(LockAccountPassword, ThreeWrongPasswordsAnswerAnErrorAndCancelAnswersFalse)
{
    m_password->answers = { "a-wrong-one", "b-wrong-one", "c-wrong-one" };
    // The third wrong answer ends the command with an error; there is no fourth prompt.
    auto failed = error("lock_unlock_system", json { { "method", "mac-password" }, { "reason", reason } });
    EXPECT_EQ(failed.message, "invalid input: the account password was wrong three times");
    // All three answers contain "wrong-one", so this one search shows that the message repeats
    // none of them.
    EXPECT_EQ(failed.message.find("wrong-one"), std::string::npos);
    EXPECT_TRUE(status()["locked"]);

    // A cancel gives false and not an error, and it does not count as a failure: the counter below
    // is still 3.
    m_password->answers = { std::nullopt };
    EXPECT_EQ(unlock(), false);
    EXPECT_TRUE(status()["locked"]);
    EXPECT_EQ(audit_count("app.unlock"), 0);
    EXPECT_EQ(column("failed_attempts"), "3");
}

TEST_F(LockAccountPassword, WrongPasswordsCountIntoTheBackOffOfThePasscode)
{
    // The first call uses three answers and the second uses two. The sixth is never asked for,
    // because the fifth failure starts the wait.
    m_password->answers = { "guess-1", "guess-2", "guess-3", "guess-4", "guess-5", "guess-6" };
    EXPECT_EQ(message("lock_unlock_system", { { "method", "mac-password" }, { "reason", reason } }),
        "invalid input: the account password was wrong three times");
    // The fifth wrong one in a row starts the wait and ends the dialog at once.
    EXPECT_EQ(message("lock_unlock_system", { { "method", "mac-password" }, { "reason", reason } }),
        "invalid input: too many wrong attempts: try again in 30 s");
    EXPECT_EQ(m_password->prompts.size(), 5u);
    EXPECT_EQ(column("failed_attempts"), "5");
    EXPECT_EQ(audit_count("app.unlock.failed", "details_json = '{\"attempts\":5,\"method\":\"mac-password\"}'"), 1);
    EXPECT_GT(status()["retryInMs"].get<std::uint64_t>(), 0u);

    // While it runs, not even the right password is asked for.
    m_password->answers = { right_password };
    auto waiting = message("lock_unlock_system", { { "method", "mac-password" }, { "reason", reason } });
    // The remaining seconds depend on how fast the test runs, so only the start of the message is
    // compared.
    EXPECT_TRUE(waiting.starts_with("invalid input: too many wrong attempts: try again in ")) << waiting;
    // Still five prompts, so the refusal came before any dialog.
    EXPECT_EQ(m_password->prompts.size(), 5u);
    EXPECT_TRUE(status()["locked"]);

    let_wait_pass();
    // The sixth failure in all: it doubles the wait to 60 seconds and ends the dialog after one
    // prompt.
    m_password->answers = { "guess-6" };
    EXPECT_EQ(message("lock_unlock_system", { { "method", "mac-password" }, { "reason", reason } }),
        "invalid input: too many wrong attempts: try again in 60 s");
    let_wait_pass();
    m_password->answers = { right_password };
    EXPECT_EQ(unlock(), true);
    EXPECT_EQ(column("failed_attempts"), "0");
}

TEST_F(LockAccountPassword, OverlappingUnlocksAreAskedOneAfterAnother)
{
    // Three answers for each of the ten callers, so a prompt count of five cannot come from the
    // script running out.
    for (int n = 0; n < 30; ++n)
        m_password->answers.push_back("guess-" + std::to_string(n));
    // Each prompt lasts long enough for the other callers to arrive while it is open.
    m_password->typing = std::chrono::milliseconds(100);
    std::vector<std::thread> callers;
    for (int n = 0; n < 10; ++n)
        callers.emplace_back([this] {
            // Which refusal a caller gets depends on its turn, so only the common start is
            // checked.
            auto refused = message("lock_unlock_system", { { "method", "mac-password" }, { "reason", reason } });
            EXPECT_TRUE(refused.starts_with("invalid input: ")) << refused;
        });
    // All callers must be finished before the prompts and the counter are read.
    for (auto& caller : callers)
        caller.join();
    // As ten calls in a row: three wrong, two more, and then the back-off's wait refuses the rest
    // before any dialog.
    EXPECT_EQ(m_password->prompts.size(), 5u);
    EXPECT_EQ(column("failed_attempts"), "5");
    EXPECT_TRUE(status()["locked"]);
}

} // namespace
} // namespace quorvane::testing_support
