/*
 * Checks how versions are compared and what a start does with the record of a pending update. Each
 * start under the recorded new version raises the launch count, and the third one puts the backup
 * back, notes the version to skip and relaunches, which the tests see as ProcessEnded. A rollback
 * that cannot be done is recorded as an error and the installed version goes on running. Without a
 * record, a skipped version newer than the running one is reported to the page as rolled back.
 */
#include "app/host/update_check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "app/tests/host/host_fixture.h"
#include "app/updater/files.h"
#include "app/updater/status.h"

namespace quorvane::host {
namespace {

namespace fs = std::filesystem;
using testing::ProcessEnded;

TEST(VersionNumbers, KeepsOnlyUnsignedNumbersBetweenDotsAndDashes)
{
    struct Case {
        std::string text;
        std::vector<std::uint64_t> numbers;
    };
    // The text is cut at dots and dashes, and a piece that is no 64-bit unsigned number is
    // dropped. So 1.2.0-beta.3 loses beta, v1.2 loses v1, and +1.-2.x gives the pieces +1, an
    // empty one, 2 and x, of which 1 and 2 remain. The second number of the long case is one above
    // the largest value and is dropped too.
    const std::vector<Case> cases = {
        { "1.2.0-beta.3", { 1, 2, 0, 3 } },
        { "0.1.5", { 0, 1, 5 } },
        { "+1.-2.x", { 1, 2 } },
        { "1..2", { 1, 2 } },
        { "18446744073709551615.18446744073709551616", { 18446744073709551615ull } },
        { "", {} },
        { "v1.2", { 2 } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(version_numbers(c.text), c.numbers);
    }
}

TEST(VersionNumbers, OlderComparesElementByElementAndPrefixIsOlder)
{
    EXPECT_TRUE(version_older("0.1.5", "0.1.6"));
    EXPECT_FALSE(version_older("0.1.5", "0.1.5"));
    EXPECT_FALSE(version_older("0.1.5", "0.1.4"));
    // These become 0, 1, 5 and 0, 1, 5, 1. All shared places are equal, so the shorter list counts
    // as older.
    EXPECT_TRUE(version_older("0.1.5", "0.1.5-beta.1"));
    // Numbers are compared, not characters: 9 is below 10, though the text 9 sorts after 10.
    EXPECT_TRUE(version_older("0.9", "0.10"));
}

class UpdateCheck : public testing::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        register_state();
        app.states->manage<updater::UpdaterState>(std::make_shared<updater::UpdaterState>());
        // An install folder: bin/quorvane beside the marker; the backup holds the old version.
        install = folder.path() / "install";
        folder.write("install/bin/quorvane", "#!/bin/sh\nexit 0\n");
        fs::permissions(install / "bin" / "quorvane", fs::perms(0755));
        folder.write("install/quorvane.install", "");
        folder.write("install/VERSION", "0.1.6");
        // The backup has to lie inside the rollback folder of data_dir to be accepted. The data/
        // paths below reach it because data_dir is the data folder of the same temporary folder.
        backup = data_dir / "rollback" / "install";
        folder.write("data/rollback/install/bin/quorvane", "#!/bin/sh\nexit 0\n");
        fs::permissions(backup / "bin" / "quorvane", fs::perms(0755));
        folder.write("data/rollback/install/quorvane.install", "");
        folder.write("data/rollback/install/VERSION", "0.1.5");
        executable = install / "bin" / "quorvane";
    }

    // The launches value is the count of earlier starts, so 2 makes the next check the third
    // start.
    void write_record(std::uint32_t launches, bool with_backup, std::string to = "0.1.6")
    {
        updater::Pending p { "0.1.5", to, std::nullopt, launches, "notes" };
        if (with_backup)
            p.backup = backup;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(updater::write_pending(data_dir, p));
    }

    std::string status() const
    {
        auto s = app.states->find<updater::UpdaterState>();
        return updater::to_json(s->current()).dump();
    }

    fs::path install;
    fs::path backup;
    fs::path executable;
};

TEST_F(UpdateCheck, UnconfirmedStartsAreCountedBelowTheThreshold)
{
    // The count goes from 0 to 1 to 2, both below the threshold, so the record stays and the
    // status remains idle.
    write_record(0, true);
    check_pending_update(app, data_dir, "0.1.6", executable);
    auto first = updater::read_pending(data_dir);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->launches, 1u);
    check_pending_update(app, data_dir, "0.1.6", executable);
    EXPECT_EQ(updater::read_pending(data_dir)->launches, 2u);
    EXPECT_EQ(status(), R"({"state":"idle"})");
}

TEST_F(UpdateCheck, ThirdStartRestoresTheBackupSkipsTheVersionAndRelaunches)
{
    write_record(2, true);
    try {
        // Two starts are on record, which makes this the third. The rollback ends the process, and
        // the catch below takes the place of that end.
        check_pending_update(app, data_dir, "0.1.6", executable);
        FAIL() << "the process should have ended after the relaunch";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.status, 0);
        // The relaunch starts the restored program itself; it does not go through the shell's
        // restart.
        EXPECT_FALSE(ended.restarted);
    }
    EXPECT_FALSE(fs::exists(data_dir / updater::pending_file));
    std::ifstream version(install / "VERSION");
    std::string restored;
    version >> restored;
    EXPECT_EQ(restored, "0.1.5");
    // The version that failed to settle is remembered, so that it can be told apart from a newer
    // one later.
    EXPECT_EQ(updater::read_skip(data_dir), "0.1.6");
    auto rows = audit_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().action, "app.update.rollback");
    EXPECT_EQ(rows.back().actor, "system:quorvane");
    EXPECT_EQ(rows.back().outcome, "success");
    EXPECT_EQ(rows.back().details, (nlohmann::json { { "from", "0.1.6" }, { "to", "0.1.5" } }));
}

TEST_F(UpdateCheck, ThreeUnconfirmedStartsOfAnInstallRestoreTheBackup)
{
    write_record(0, true);
    // These two calls raise the count to 1 and 2 and return; the third one restores the backup and
    // does not return.
    check_pending_update(app, data_dir, "0.1.6", executable);
    check_pending_update(app, data_dir, "0.1.6", executable);
    EXPECT_THROW(check_pending_update(app, data_dir, "0.1.6", executable), ProcessEnded);
    std::ifstream version(install / "VERSION");
    std::string restored;
    version >> restored;
    EXPECT_EQ(restored, "0.1.5");
    EXPECT_EQ(updater::read_skip(data_dir), "0.1.6");
    EXPECT_FALSE(fs::exists(data_dir / updater::pending_file));
    // The restored copy took the install folder's place; nothing is left beside it.
    std::vector<std::string> beside;
    for (auto& entry : fs::directory_iterator(folder.path()))
        beside.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string> { "data", "install" }));
}

// The backup cannot be copied whole (a pipe in it cannot be copied, after other files were):
// the installed version stays in place, runnable, and start-up goes on.
TEST_F(UpdateCheck, ARestoreThatFailsHalfWayLeavesTheInstalledVersion)
{
    folder.write("data/rollback/install/a-first-file", "copied before the failure");
    ASSERT_EQ(::mkfifo((backup / "pipe").c_str(), 0644), 0);
    write_record(2, true);
    // The call has to return: a ProcessEnded here would fail the test, as start-up must go on
    // after a failed restore.
    check_pending_update(app, data_dir, "0.1.6", executable);
    std::ifstream version(install / "VERSION");
    std::string kept;
    version >> kept;
    EXPECT_EQ(kept, "0.1.6");
    EXPECT_EQ(::access(executable.c_str(), X_OK), 0);
    // This file exists in the backup alone, so finding it here would mean that the copy was made
    // straight into the install folder.
    EXPECT_FALSE(fs::exists(install / "a-first-file"));
    EXPECT_EQ(audit_rows().back().outcome, "error");
    // A version that stays installed must not be marked as skipped.
    EXPECT_FALSE(updater::read_skip(data_dir));
    std::vector<std::string> beside;
    for (auto& entry : fs::directory_iterator(folder.path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside.size(), 2u) << "a half copy was left beside the install folder";
}

TEST_F(UpdateCheck, ABackupOutsideTheRollbackFolderIsNotRestored)
{
    // The second path is the rollback folder itself: the backup must be a folder within it, not
    // the whole of it.
    for (const auto& elsewhere : { folder.path() / "elsewhere", data_dir / "rollback" }) {
        SCOPED_TRACE(elsewhere.string());
        folder.write("elsewhere/bin/quorvane", "#!/bin/sh\nexit 0\n");
        folder.write("elsewhere/VERSION", "0.0.1");
        // With two launches recorded this start is due for a rollback, so the refusal comes from
        // the backup's place and not from the count.
        updater::Pending p { "0.1.5", "0.1.6", elsewhere, 2, std::nullopt };
        ASSERT_TRUE(updater::write_pending(data_dir, p));
        check_pending_update(app, data_dir, "0.1.6", executable);
        std::ifstream version(install / "VERSION");
        std::string kept;
        version >> kept;
        EXPECT_EQ(kept, "0.1.6");
        EXPECT_EQ(audit_rows().back().action, "app.update.rollback");
        EXPECT_EQ(audit_rows().back().outcome, "error");
    }
}

TEST_F(UpdateCheck, WithoutBackupItCountsOnAndNeverRollsBack)
{
    write_record(2, false);
    check_pending_update(app, data_dir, "0.1.6", executable);
    // The count passes the threshold and goes on to 4, since there is nothing to go back to.
    EXPECT_EQ(updater::read_pending(data_dir)->launches, 3u);
    check_pending_update(app, data_dir, "0.1.6", executable);
    EXPECT_EQ(updater::read_pending(data_dir)->launches, 4u);
}

TEST_F(UpdateCheck, RollbackOutsideAnInstallFolderFailsOnceAndTheNewVersionRuns)
{
    write_record(2, true);
    // No marker lies beside this executable, so there is no install folder to exchange. The record
    // is deleted all the same, which keeps the next start from trying again.
    check_pending_update(app, data_dir, "0.1.6", folder.path() / "build" / "bin" / "quorvane");
    EXPECT_FALSE(fs::exists(data_dir / updater::pending_file));
    EXPECT_FALSE(updater::read_skip(data_dir));
    auto rows = audit_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().action, "app.update.rollback");
    EXPECT_EQ(rows.back().outcome, "error");
}

// The record is written before the install folder is exchanged, so a start may find it with no
// install entry after it (killed between the two), or still on the old version (killed before).
TEST_F(UpdateCheck, AStartSettlesAnInstallCutOffBeforeItsEntryOrBeforeItsExchange)
{
    write_record(0, true);
    check_pending_update(app, data_dir, "0.1.6", executable);
    check_pending_update(app, data_dir, "0.1.6", executable);
    std::vector<nlohmann::json> installs;
    for (const auto& row : audit_rows())
        if (row.action == "app.update.install")
            installs.push_back(row.details);
    // Two starts but one entry: the first writes the missing install entry, marked with
    // recordedAtStart, and the second finds it and adds none.
    EXPECT_EQ(installs,
        (std::vector<nlohmann::json> {
            { { "from", "0.1.5" }, { "to", "0.1.6" }, { "rollbackKept", true }, { "recordedAtStart", true } } }));
    EXPECT_EQ(updater::read_pending(data_dir)->launches, 2u);

    write_record(0, true);
    // The running version is still the old one, so the exchange to 0.1.6 did not happen. The
    // record and the backup made for it are both removed.
    check_pending_update(app, data_dir, "0.1.5", executable);
    EXPECT_FALSE(fs::exists(data_dir / updater::pending_file));
    EXPECT_FALSE(fs::exists(backup)) << "the copy for a rollback of an install that never took place";
}

TEST_F(UpdateCheck, RecordOfAnotherVersionOrUnreadableIsDeleted)
{
    for (const std::string& content : { std::string("not json"), std::string() }) {
        if (content.empty())
            write_record(0, true, "0.1.7");
        else
            folder.write("data/update-pending.json", content);
        check_pending_update(app, data_dir, "0.1.6", executable);
        EXPECT_FALSE(fs::exists(data_dir / updater::pending_file));
    }
    EXPECT_EQ(status(), R"({"state":"idle"})");
}

TEST_F(UpdateCheck, SkippedNewerVersionReportsRolledBack)
{
    struct Case {
        std::string skip;
        std::string status;
    };
    // The running version is 0.1.5. Space around the skipped version is ignored. 0.1.5-beta.1
    // reads as 0, 1, 5, 1 and counts as newer than 0, 1, 5, while an equal, older or blank entry
    // leaves the status idle.
    const std::vector<Case> cases = {
        { "0.1.6\n", R"({"state":"rolledBack","version":"0.1.6"})" },
        { "0.1.5-beta.1", R"({"state":"rolledBack","version":"0.1.5-beta.1"})" },
        { "0.1.5", R"({"state":"idle"})" },
        { "0.1.4", R"({"state":"idle"})" },
        { "   ", R"({"state":"idle"})" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.skip);
        // The cases share one state and one event list, so both are reset or an earlier result
        // would carry over.
        app.states->find<updater::UpdaterState>()->replace(updater::status::Idle {});
        platform.events.clear();
        folder.write("data/update-skip", c.skip);
        check_pending_update(app, data_dir, "0.1.5", executable);
        EXPECT_EQ(status(), c.status);
        if (c.status.find("rolledBack") != std::string::npos) {
            ASSERT_EQ(platform.events.size(), 1u);
            EXPECT_EQ(platform.events[0].first, "quorvane://update-status");
            // The page gets the same JSON that the state holds.
            EXPECT_EQ(platform.events[0].second, c.status);
        } else {
            EXPECT_TRUE(platform.events.empty());
        }
    }
}

} // namespace
} // namespace quorvane::host
