/*
 * Runs the updater's check from end to end against a local HTTPS release server and looks at what
 * it leaves behind. A typical test publishes a signed release, calls check with true for a manual
 * check or false for an automatic one, and then compares the statuses sent, the audit rows, the
 * program file and the pending record. Settings, skipped versions, rollout and the first-run
 * answer are varied to see which checks go ahead. Later tests cover overlapping checks, the
 * background loop with a replaced sleep, and a folder made by the real install step. use_config
 * has to run before a check.
 */
#include "app/updater/check.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ipc/dispatcher.h"
#include "app/tests/updater/updater_fixture.h"
#include "app/updater/files.h"
#include "core/tests/support/file_modes.h"

namespace quorvane::updater {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::UpdaterTest;

// The tests tell which release is in place by comparing the program file with these texts, so the
// two must differ.
const std::string old_program = "#!/bin/sh\necho 0.1.5\n";
const std::string new_program = "#!/bin/sh\necho 0.2.0\n";

TEST(UpdateSettings, ModeAndChannelAreExactTexts)
{
    EXPECT_EQ(parse_mode("automatic"), UpdateMode::automatic);
    EXPECT_EQ(parse_mode("off"), UpdateMode::off);
    // notify is both a real mode and the fallback: text in another case and a missing setting end
    // up there, so a misspelt value does not switch on automatic installs.
    EXPECT_EQ(parse_mode("notify"), UpdateMode::notify);
    EXPECT_EQ(parse_mode("Automatic"), UpdateMode::notify);
    EXPECT_EQ(parse_mode(std::nullopt), UpdateMode::notify);
    EXPECT_EQ(channel_name("beta"), "beta");
    // Channel names are matched by case as well, and an unknown one falls back to stable.
    EXPECT_EQ(channel_name("Beta"), "stable");
    EXPECT_EQ(channel_name(std::nullopt), "stable");
}

TEST(UpdateSettings, BaseUrlFromTheEnvironmentTrimmedWithoutTrailingSlashes)
{
    struct Case {
        const char* env;
        std::string base;
    };
    // A null entry leaves the variable unset. Blank text counts as unset and gives the built-in
    // address without its slash. In the third case the outer spaces go first and then both
    // slashes. "///" is not blank, so it is trimmed down to an empty base and the built-in address
    // is not used.
    const std::vector<Case> cases = {
        { nullptr, "https://built.in" },
        { "   ", "https://built.in" },
        { " https://mirror.example/updates// ", "https://mirror.example/updates" },
        { "///", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        if (c.env)
            ::setenv("QUORVANE_UPDATE_BASE_URL", c.env, 1);
        else
            ::unsetenv("QUORVANE_UPDATE_BASE_URL");
        EXPECT_EQ(resolve_base_url("https://built.in/"), c.base);
    }
    ::unsetenv("QUORVANE_UPDATE_BASE_URL");
}

TEST_F(UpdaterTest, AManualCheckInstallsTheReleaseWithABackupAndThePendingRecord)
{
    use_config();
    publish();
    check(app, true);

    // A successful manual check sends exactly these two statuses; the download in between is
    // visible in the audit rows but not here.
    EXPECT_EQ(statuses(),
        (std::vector<json> { { { "state", "checking" } }, { { "state", "installed" }, { "version", "0.2.0" } } }));
    EXPECT_EQ(installed_program(), new_program);
    EXPECT_EQ(testing_support::read_bytes(install / "quorvane.install"), "0.2.0\n");
    const auto backup = data_dir / "rollback" / "install";
    EXPECT_EQ(testing_support::read_bytes(backup / "bin/quorvane"), old_program);
    // Compared as text, so this also fixes the key order, the two-space indent and the absence of
    // a final newline. The launch count starts at 0.
    EXPECT_EQ(testing_support::read_bytes(data_dir / "update-pending.json"),
        "{\n  \"from\": \"0.1.5\",\n  \"to\": \"0.2.0\",\n  \"backup\": \"" + backup.string()
            + "\",\n  \"launches\": 0,\n  \"notes\": \"Faster folds\"\n}");
    // Nothing is left beside the install folder.
    std::vector<std::string> beside;
    for (auto& entry : fs::directory_iterator(folder.path()))
        beside.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before comparing.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string> { "data", "install", "release" }));

    auto audits = update_audits();
    // One row per stage, in the order the stages ran. The manual check is recorded under the local
    // user; the automatic checks in later tests appear as system:quorvane.
    ASSERT_EQ(audits.size(), 3u);
    EXPECT_EQ(audits[0].action, "app.update.check");
    EXPECT_EQ(audits[0].actor, "user:local");
    EXPECT_EQ(audits[0].details,
        (json { { "found", "0.2.0" }, { "mode", "notify" }, { "channel", "stable" }, { "rollout", 100 },
            { "inRollout", true } }));
    EXPECT_EQ(audits[1].action, "app.update.download");
    EXPECT_EQ(audits[1].details["version"], "0.2.0");
    // The recorded byte count has to equal the size of the archive being served.
    EXPECT_EQ(audits[1].details["bytes"], fs::file_size(server.www() / "quorvane-0.2.0.tar.gz"));
    EXPECT_EQ(audits[2].action, "app.update.install");
    EXPECT_EQ(audits[2].outcome, "success");
    EXPECT_EQ(audits[2].details, (json { { "from", "0.1.5" }, { "to", "0.2.0" }, { "rollbackKept", true } }));
}

TEST_F(UpdaterTest, LegacySignaturesVerifyToo)
{
    use_config();
    // The second argument asks for the legacy signature form; nothing else differs from an
    // ordinary release.
    publish("0.2.0", true);
    check(app, true);
    EXPECT_EQ(statuses().back(), (json { { "state", "installed" }, { "version", "0.2.0" } }));
    EXPECT_EQ(installed_program(), new_program);
}

TEST_F(UpdaterTest, EndpointsThatAreNotHttpsOrNotUrlsFailTheCheck)
{
    use_config();
    publish();
    struct Case {
        std::string base;
        std::string message;
    };
    // The lone slash is trimmed to an empty base, so the address built from it has no scheme and
    // fails as a URL, before the https rule can matter.
    const std::vector<Case> cases = {
        { "http://127.0.0.1:9", "the update server must be reached over https" },
        { "/", "Bad scheme" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.base);
        ::setenv("QUORVANE_UPDATE_BASE_URL", c.base.c_str(), 1);
        check(app, true);
        auto last = statuses().back();
        EXPECT_EQ(last["state"], "failed");
        EXPECT_EQ(last["stage"], "check");
        // Looks for the expected words inside the message, since the rest of the text may vary.
        EXPECT_NE(last["message"].get<std::string>().find(c.message), std::string::npos) << last.dump();
        EXPECT_EQ(update_audits().back().outcome, "error");
        // The audit row carries the very message the status showed.
        EXPECT_EQ(update_audits().back().details, (json { { "error", last["message"] } }));
    }
    EXPECT_EQ(installed_program(), old_program);
}

TEST_F(UpdaterTest, AMissingManifestAndAnOlderReleaseAreReported)
{
    use_config();
    // Nothing has been published yet, so the manifest request itself gets the 404.
    check(app, true);
    EXPECT_EQ(statuses().back(),
        (json { { "state", "failed" }, { "stage", "check" },
            { "message", "Release manifest request failed with status: 404" } }));

    auto manifest = publish();
    // The manifest now offers the version already running, 0.1.5. That is no update, so the check
    // goes back to idle.
    manifest["version"] = "0.1.5";
    server.write_manifest("stable", manifest);
    check(app, false);
    EXPECT_EQ(statuses().back(), (json { { "state", "idle" } }));
    EXPECT_EQ(update_audits().back().actor, "system:quorvane");
    // With nothing found the details hold just the mode and a null version; the channel and
    // rollout fields of a found release are missing.
    EXPECT_EQ(update_audits().back().details, (json { { "found", nullptr }, { "mode", "notify" } }));
    EXPECT_FALSE(fs::exists(data_dir / pending_file));
}

// Each fault leaves the old program and no pending record.
TEST_F(UpdaterTest, BadPackagesAndSignaturesInstallNothing)
{
    use_config();
    testing_support::TempFolder other_keys;
    auto script = testing_support::shell_quote(testing_support::test_release_script().string());
    ASSERT_TRUE(testing_support::run_shell(script + " keys " + testing_support::shell_quote(other_keys.str())));
    const auto package = server.www() / "quorvane-0.2.0.tar.gz";

    // One way to break a good release. `spoil` may change the served files, the manifest or both;
    // `stage` is where the updater must notice it, and `message` is a part of the error expected
    // there.
    struct Case {
        std::string name;
        std::function<void(json&)> spoil;
        std::string stage;
        std::string message;
    };
    // Signature faults that can be seen from the manifest alone fail at "check", before any
    // download. A changed package has a well-formed signature and can be noticed only once its
    // bytes are there. The older-package case has a valid signature made with the right key, but
    // its signed comment names 0.1.4 while the manifest says 0.2.0. The size case claims 268435457
    // bytes, one more than the limit.
    const std::vector<Case> cases = {
        { "package changed after signing", [&](json&) { std::ofstream(package, std::ios::app) << "x"; }, "download",
            "the package signature does not match" },
        { "signed with another key",
            [&](json& m) {
                // An ASSERT in a lambda leaves just the lambda, so the test would go on with the
                // manifest unspoiled and fail at the checks below.
                ASSERT_TRUE(testing_support::run_shell(script + " sign "
                    + testing_support::shell_quote((other_keys.path() / "release.key").string()) + " "
                    + testing_support::shell_quote(package.string()) + " 0.2.0"));
                m["platforms"]["linux-x86_64"]["signature"] = testing_support::ReleaseServer::base64(
                    testing_support::read_bytes(package.string() + ".minisig"));
            },
            "check", "the signature was made with another key" },
        { "trusted comment edited",
            [&](json& m) {
                auto text = testing_support::read_bytes(package.string() + ".minisig");
                // "quorvane 0.2.0" is 14 characters long, which is the length replaced. If it were
                // not in the file, replace would throw on the npos position.
                auto at = text.find("quorvane 0.2.0");
                text.replace(at, 14, "quorvane 0.3.0");
                // The manifest's version is raised along with the comment, so the two agree and
                // the refusal has to come from verifying the signature over the comment.
                m["version"] = "0.3.0";
                m["platforms"]["linux-x86_64"]["signature"] = testing_support::ReleaseServer::base64(text);
            },
            "check", "the signature's trusted comment does not verify" },
        { "older package offered as newer",
            [&](json& m) { m["platforms"]["linux-x86_64"]["signature"] = server.sign(package, "0.1.4"); }, "check",
            "the signature is for \"quorvane 0.1.4 linux-x86_64\", not for version 0.2.0" },
        { "package missing", [&](json& m) { m["platforms"]["linux-x86_64"]["url"] = server.base_url() + "/none"; },
            "download", "Download request failed with status: 404" },
        { "server error", [&](json& m) { m["platforms"]["linux-x86_64"]["url"] = server.base_url() + "/status/503/p"; },
            "download", "Download request failed with status: 503" },
        { "redirected to http",
            [&](json& m) {
                m["platforms"]["linux-x86_64"]["url"] = server.base_url() + "/redirect/http://127.0.0.1:9/p";
            },
            "download", "http" },
        { "over 256 MiB",
            [&](json& m) { m["platforms"]["linux-x86_64"]["url"] = server.base_url() + "/claims/268435457/p"; },
            "download", "the response is larger than 268435456 bytes" },
        { "no url", [&](json& m) { m["platforms"]["linux-x86_64"].erase("url"); }, "check",
            "the `url` field was not set on the updater response" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto manifest = publish();
        // Runs after publishing and before the manifest is written again, so each case starts from
        // a good release and its changes reach the server.
        c.spoil(manifest);
        server.write_manifest("stable", manifest);
        check(app, true);
        auto last = statuses().back();
        EXPECT_EQ(last["state"], "failed");
        EXPECT_EQ(last["stage"], c.stage);
        EXPECT_NE(last["message"].get<std::string>().find(c.message), std::string::npos) << last.dump();
        auto audit = update_audits().back();
        // The action names the stage that failed, so a refused signature is logged under the check
        // even though it concerns the package.
        EXPECT_EQ(audit.action, c.stage == "check" ? "app.update.check" : "app.update.download");
        EXPECT_EQ(audit.outcome, "error");
        EXPECT_EQ(installed_program(), old_program);
        EXPECT_FALSE(fs::exists(data_dir / pending_file));
    }
}

TEST_F(UpdaterTest, RolloutDecidesWhichAutomaticChecksSeeTheRelease)
{
    use_config();
    auto manifest = publish();
    struct Case {
        json rollout;
        int value;
        bool in;
    };
    // The installation's bucket is 47.
    const std::vector<Case> cases = {
        { 150, 100, true },
        { -3, 0, false },
        { 49.9, 49, true },
        { 47, 47, false },
        { "50", 100, true },
        { nullptr, 100, true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.rollout.dump());
        manifest["rollout"] = c.rollout;
        server.write_manifest("stable", manifest);
        check(app, false);
        auto details = update_audits().back().details;
        EXPECT_EQ(details["rollout"], c.value);
        EXPECT_EQ(details["inRollout"], c.in);
        const json available = { { "state", "available" }, { "version", "0.2.0" }, { "notes", "Faster folds" } };
        // Outside the rollout the user hears just "idle", although the audit row still records the
        // rollout and the decision.
        EXPECT_EQ(statuses().back(), (c.in ? available : json { { "state", "idle" } }));
    }
    // Outside the rollout a manual check still installs.
    manifest["rollout"] = 0;
    server.write_manifest("stable", manifest);
    check(app, true);
    EXPECT_EQ(statuses().back(), (json { { "state", "installed" }, { "version", "0.2.0" } }));
}

TEST_F(UpdaterTest, TheInstallIdIsMadeOnceAndKeptForTheBucket)
{
    fs::remove(data_dir / "install-id");
    auto first = install_id(data_dir);
    // 36 characters is the length of a UUID in its usual text form. The file holds just those,
    // with no newline.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(testing_support::read_bytes(data_dir / "install-id"), first);
    EXPECT_EQ(install_id(data_dir), first);
    // A file with nothing but white space counts as having no id, so a new one is made.
    folder.write("data/install-id", "  \n");
    EXPECT_NE(install_id(data_dir), first);
}

TEST_F(UpdaterTest, ModesDecideWhatAutomaticChecksDo)
{
    use_config();
    publish("0.2.0", false, nullptr);

    set_setting("updates.mode", "off");
    check(app, false);
    // With the mode off an automatic check ends before its first status and leaves no audit row.
    EXPECT_TRUE(statuses().empty());
    EXPECT_TRUE(update_audits().empty());

    set_setting("updates.mode", "notify");
    check(app, false);
    EXPECT_EQ(statuses().back(), (json { { "state", "available" }, { "version", "0.2.0" }, { "notes", nullptr } }));
    // In notify mode the release is announced and the program file is left alone.
    EXPECT_EQ(installed_program(), old_program);

    set_setting("updates.mode", "automatic");
    check(app, false);
    EXPECT_EQ(statuses().back(), (json { { "state", "installed" }, { "version", "0.2.0" } }));
    EXPECT_EQ(installed_program(), new_program);
    EXPECT_EQ(update_audits().back().actor, "system:quorvane");
}

TEST_F(UpdaterTest, OffModeStillLetsAManualCheckInstall)
{
    use_config();
    // Published on beta alone: had the check asked the stable channel, it would have found no
    // manifest and failed.
    publish("0.2.0", false, nullptr, "beta");
    set_setting("updates.mode", "off");
    set_setting("updates.channel", "beta");
    check(app, true);
    EXPECT_EQ(statuses().back(), (json { { "state", "installed" }, { "version", "0.2.0" } }));
    // The first row belongs to the check. It records the mode as "off", so the manual request went
    // ahead without changing the setting.
    EXPECT_EQ(update_audits().front().details["channel"], "beta");
    EXPECT_EQ(update_audits().front().details["mode"], "off");
}

TEST_F(UpdaterTest, ASkippedVersionWaitsForAManualCheckAndAnInstalledOneIsNotFetchedAgain)
{
    use_config();
    publish();
    set_setting("updates.mode", "automatic");
    ASSERT_TRUE(write_skip(data_dir, "0.2.0"));
    // The skip holds back an automatic check even in automatic mode, which would otherwise
    // install. The manual check that follows ignores it.
    check(app, false);
    EXPECT_EQ(statuses().back(), (json { { "state", "idle" } }));
    EXPECT_EQ(installed_program(), old_program);

    check(app, true);
    EXPECT_EQ(statuses().back(), (json { { "state", "installed" }, { "version", "0.2.0" } }));
    // With the package gone, another download would fail with a 404, so the "installed" status
    // below must come from what is already in place.
    fs::remove(server.www() / "quorvane-0.2.0.tar.gz");
    platform.events.clear();
    check(app, false);
    EXPECT_EQ(statuses(),
        (std::vector<json> { { { "state", "checking" } }, { { "state", "installed" }, { "version", "0.2.0" } } }));
    // The audit rows were not cleared with the events, so the one download counted here is the
    // manual check's.
    int downloads = 0;
    for (auto& row : update_audits())
        downloads += row.action == "app.update.download";
    EXPECT_EQ(downloads, 1);
}

// A listener that takes one connection and never answers: a check against it waits until the
// connection is closed.
class SilentServer {
public:
    // The address is left with port 0, so the system picks a free port and getsockname reads it
    // back. Listening starts before the accepting thread does, so a client can connect at once.
    SilentServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_accepting = std::thread([this] { m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC); });
    }
    ~SilentServer() { close(); }
    // Ends the connection taken (after it has been taken).
    void close()
    {
        // Joining first waits for the connection to be taken and makes the thread's write to
        // m_connection visible here. It also means that close must follow a client's connection,
        // as accept4 would otherwise keep blocking. After the join the thread is no longer
        // joinable, so the destructor's second call does nothing.
        if (m_accepting.joinable()) {
            m_accepting.join();
            ::close(m_connection);
            ::close(m_listener);
        }
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_listener = -1;
    int m_connection = -1;
    int m_port = 0;
    std::thread m_accepting;
};

TEST_F(UpdaterTest, ASecondCheckWhileOneRunsAnswersAtOnce)
{
    use_config();
    ipc::Dispatcher dispatcher;
    register_commands(dispatcher);
    SilentServer silent;
    ::setenv("QUORVANE_UPDATE_BASE_URL", silent.url().c_str(), 1);

    std::mutex mutex;
    std::condition_variable changed;
    int answers = 0;
    // Sends the command the way the page would and counts its answer, which arrives with a null
    // value whether the check ran or was turned away.
    auto call = [&] {
        ipc::Call c { "update_check_now", json::object(), app.states, nullptr,
            ipc::Responder("update_check_now", [&](ipc::Reply reply) {
                EXPECT_EQ(reply.value(), nullptr);
                std::lock_guard lock(mutex);
                ++answers;
                changed.notify_all();
            }) };
        dispatcher.invoke_handler(std::move(c));
    };
    // Statuses arrive without a signal, so the wait also looks every few milliseconds.
    auto wait_for = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::unique_lock lock(mutex);
        for (;;) {
            lock.unlock();
            bool ok = done();
            lock.lock();
            if (ok || std::chrono::steady_clock::now() >= deadline)
                return ok;
            changed.wait_for(lock, std::chrono::milliseconds(5));
        }
    };
    call();
    // Waits for the first status, so the first check is known to be under way before the second is
    // asked for.
    ASSERT_TRUE(wait_for([&] { return !statuses().empty(); }));
    call();
    // This answer must be the second call's, because the first check is still waiting on the
    // silent server. Closing the connection then makes the first one fail and answer too.
    ASSERT_TRUE(wait_for([&] { return answers == 1; }));
    silent.close();
    ASSERT_TRUE(wait_for([&] { return answers == 2; }));

    auto seen = statuses();
    // Both statuses, "checking" and the failure, come from the first check. The second call added
    // neither a status nor an audit row.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (json { { "state", "checking" } }));
    EXPECT_EQ(seen[1]["stage"], "check");
    EXPECT_EQ(update_audits().size(), 1u);
}

TEST_F(UpdaterTest, TheThreadChecksAfterItsFirstPauseAndAgainAfterEachInterval)
{
    use_config();
    publish();
    struct Stop { };
    std::vector<std::chrono::seconds> pauses;
    // Takes the place of real sleeping: it notes the length and returns at once. Throwing at the
    // third pause is the way out of the background loop, and the local Stop type keeps it apart
    // from real errors.
    Sleep sleep = [&](std::chrono::seconds pause) {
        pauses.push_back(pause);
        if (pauses.size() == 3)
            throw Stop {};
    };
    // Stop is caught inside the thread, since an exception that leaves a thread's function ends
    // the whole program.
    std::thread thread([&] {
        try {
            run_background_checks(app, Schedule {}, sleep);
        } catch (const Stop&) {
        }
    });
    thread.join();
    using std::chrono::seconds;
    // Three pauses enclose two checks: one after the first 30 seconds and one after the first
    // hour. The third pause ends the loop before another check, hence the two audit rows below.
    EXPECT_EQ(pauses, (std::vector<seconds> { seconds(30), seconds(3600), seconds(3600) }));
    auto audits = update_audits();
    ASSERT_EQ(audits.size(), 2u);
    EXPECT_EQ(audits[0].actor, "system:quorvane");
    EXPECT_EQ(statuses().back()["state"], "available");
}

// Until the first-run question has an answer nothing is sent: no check, no status, no entry; the
// thread looks again after the first pause and checks once the answer is there. A manual check
// is the user's own and goes ahead.
TEST_F(UpdaterTest, NothingIsCheckedBeforeTheFirstRunQuestionIsAnswered)
{
    use_config();
    publish();
    // No answer, an unknown word and a value of the wrong type all count as unanswered.
    for (const json& unanswered : { json(nullptr), json("sometimes"), json(3) }) {
        SCOPED_TRACE(unanswered.dump());
        answer_first_run(unanswered);
        EXPECT_FALSE(first_run_answered(app));
        check(app, false);
        EXPECT_TRUE(statuses().empty());
        EXPECT_TRUE(update_audits().empty());
    }

    struct Stop { };
    std::vector<std::chrono::seconds> pauses;
    Sleep sleep = [&](std::chrono::seconds pause) {
        pauses.push_back(pause);
        // The answer is given during the third pause. The looks after the first two find none and
        // go back to the 30-second pause; the look after the third checks, and the next pause is
        // the hour.
        if (pauses.size() == 3)
            answer_first_run("notify");
        if (pauses.size() == 4)
            throw Stop {};
    };
    std::thread thread([&] {
        try {
            run_background_checks(app, Schedule {}, sleep);
        } catch (const Stop&) {
        }
    });
    thread.join();
    using std::chrono::seconds;
    EXPECT_EQ(pauses, (std::vector<seconds> { seconds(30), seconds(30), seconds(30), seconds(3600) }));
    ASSERT_EQ(update_audits().size(), 1u);
    EXPECT_EQ(statuses().back()["state"], "available");

    // Takes the answer back, so the manual check below runs with the question open again.
    answer_first_run(nullptr);
    check(app, true);
    auto audits = update_audits();
    // One row from the background check above plus the manual check's three.
    ASSERT_EQ(audits.size(), 4u) << "the manual check, its download and its install";
    EXPECT_EQ(audits.back().action, "app.update.install");
}

} // namespace
} // namespace quorvane::updater

namespace quorvane::updater {
namespace {

// The install folder as the install step of this build tree makes it.
class InstalledProgram : public testing::UpdaterTest {
protected:
    // Installs the built program into its own folder and makes that the program to update. The
    // executable is set before use_config, so the checks replace this folder instead of the
    // fixture's own one.
    void SetUp() override
    {
        UpdaterTest::SetUp();
        prefix = folder.path() / "quorvane";
        ASSERT_TRUE(testing_support::run_shell("cmake --install " + testing_support::shell_quote(QUORVANE_BUILD_DIR)
            + " --prefix " + testing_support::shell_quote(prefix.string()) + " >/dev/null"));
        config.executable = prefix / "bin" / "quorvane";
        use_config();
        publish();
    }

    fs::path prefix;
};

TEST_F(InstalledProgram, AnInstallReplacesItAndKeepsItsBackup)
{
    // Taken before the check replaces the file; the backup is later recognised by this size.
    const auto program_size = fs::file_size(prefix / "bin/quorvane");
    ASSERT_TRUE(fs::exists(prefix / "lib/quorvane/quorvane-page.so"));
    ASSERT_TRUE(fs::exists(prefix / "quorvane.install"));
    check(app, true);
    EXPECT_EQ(statuses().back(), (json { { "state", "installed" }, { "version", "0.2.0" } }));
    EXPECT_EQ(testing_support::read_bytes(prefix / "bin/quorvane"), new_program);
    // The backup is named after the install folder, so it is "quorvane" here and "install" in the
    // earlier test.
    const auto backup = data_dir / "rollback" / "quorvane";
    EXPECT_EQ(fs::file_size(backup / "bin/quorvane"), program_size);
    EXPECT_TRUE(fs::exists(backup / "bin/quorvane-memory"));
    EXPECT_TRUE(fs::exists(backup / "lib/quorvane/quorvane-page.so"));
    EXPECT_EQ(read_pending(data_dir)->backup, backup);
}

TEST_F(InstalledProgram, AFolderTheUserCannotWriteFailsAtInstallAndKeepsTheProgram)
{
    // A process that may ignore file modes, such as one run by root, could write into the folder
    // anyway, and the failure expected here would not occur.
    if (!testing_support::file_modes_hold())
        GTEST_SKIP() << "this process writes into read-only folders";
    const auto program_size = fs::file_size(prefix / "bin/quorvane");
    fs::permissions(prefix, fs::perms(0555));
    check(app, true);
    // Write access comes back before the first expectation, so the folder can be removed whatever
    // the result.
    fs::permissions(prefix, fs::perms(0755));
    auto last = statuses().back();
    EXPECT_EQ(last["state"], "failed");
    // The failure comes at the install stage, so the check and the download were passed. The
    // program must still have its old size, and no pending record may point to an update that did
    // not happen.
    EXPECT_EQ(last["stage"], "install");
    EXPECT_EQ(fs::file_size(prefix / "bin/quorvane"), program_size);
    EXPECT_FALSE(fs::exists(data_dir / pending_file));
    auto audit = update_audits().back();
    EXPECT_EQ(audit.action, "app.update.install");
    EXPECT_EQ(audit.details, (json { { "to", "0.2.0" }, { "error", last["message"] } }));
}

} // namespace
} // namespace quorvane::updater
