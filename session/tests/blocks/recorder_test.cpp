/*
 * Checks that a block recorder turns a terminal's event stream into stored command blocks, page
 * messages and replay state, and that it copes with a database that clashes, refuses writes, runs
 * out of disk or is closed. Recorded shell sessions go through the real scanner and tracker, while
 * the other tests hand events straight to the recorder. The fixture supplies a real database in a
 * temporary folder, a page that records its messages and a clock that moves only when a test moves
 * it. The full-disk tests replace that clock with real waiting, since the retries there happen in
 * the background.
 */
#include "session/blocks/recorder.h"

#include "core/store/database.h"
#include "core/store/sessions.h"
#include "core/tests/support/temp_folder.h"
#include "session/tests/support/recording_channel.h"
#include "session/tests/support/test_database.h"
#include "session/tests/test_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorvane::blocks {
namespace {

namespace sb = store::blocks;
using test::as_bytes;

std::string read_fixture(const std::string& name)
{
    std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/session/tests/fixtures/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A migrated quorvane.db shared the way the application shares it, one session row, and the
// session's ReplayBuffer with a recording page attached.
class RecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto opened = store::database::open_app_database(folder.path());
        ASSERT_TRUE(opened) << opened.error().display();
        database = std::make_unique<session::testing::TestDatabase>(std::move(*opened));
        ASSERT_TRUE(database->with(
            [&](auto& c) { return store::sessions::start_session(c, "s1", "/bin/sh", folder.str(), true); }));
        // One recording channel stands in for all three of the page's channels, so page->json()
        // sees messages in one sequence.
        replay = std::make_shared<session::ReplayBuffer>(session::SessionChannels { page, page, page }, 1);
    }

    BlockRecorder make_recorder(std::uint64_t cap = 50 * 1'048'576)
    {
        // The clock reads the fixture's `now` at the time of each call, so a test can let time
        // pass between two record() calls by adding to it.
        return BlockRecorder("s1", folder.str(), cap, database->access(), replay, [this] { return now; });
    }

    // Scans and tracks the stream in reads of `piece` bytes, recording each batch, then ends it.
    void feed(BlockRecorder& recorder, std::string_view stream, std::size_t piece)
    {
        // Both live across all the pieces, because an escape sequence or a command's output may
        // begin in one read and end in a later one. `piece` must not be zero, or the loop would
        // not advance.
        marks::MarkScanner scanner;
        BlockTracker tracker;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            const auto batch = as_bytes(stream.substr(at, piece));
            std::vector<TrackerEvent> events;
            tracker.feed_batch(batch, scanner.scan(batch), events);
            recorder.record(std::move(events));
        }
        // Ending the stream can produce events of its own, for instance for a command that was
        // still running, so they are recorded as well.
        std::vector<TrackerEvent> last;
        tracker.end_of_output(last);
        recorder.record(std::move(last));
    }

    std::vector<sb::Block> blocks()
    {
        // Ordered by seq over all sessions in the database, deleted blocks included; a test with
        // several sessions has to filter by session_id.
        return database->with([](store::sqlite::Connection& connection) {
            auto select = connection.prepare("SELECT id FROM blocks ORDER BY seq");
            std::vector<sb::Block> out;
            while (select && select->step().value_or(false)) {
                auto block = sb::get(connection, *select->column_text(0), sb::Deleted::include);
                EXPECT_TRUE(block && *block);
                out.push_back(**block);
            }
            return out;
        });
    }

    std::int64_t count(const std::string& sql)
    {
        return database->with([&](store::sqlite::Connection& connection) -> std::int64_t {
            auto select = connection.prepare(sql);
            EXPECT_TRUE(select) << select.error().display();
            // A failed query gives -1, which no real count equals, so the comparison in the test
            // fails too.
            return select && select->step().value_or(false) ? select->column_int64(0).value_or(-1) : -1;
        });
    }

    std::string output_of(const std::string& id)
    {
        auto output = database->with([&](auto& c) { return sb::read_output(c, id); });
        EXPECT_TRUE(output);
        // Stored output comes as a head and a tail; joined they are the whole output as long as
        // nothing between them was dropped by the cap.
        std::string all(output->head.begin(), output->head.end());
        return all + std::string(output->tail.begin(), output->tail.end());
    }

    testing_support::TempFolder folder;
    std::unique_ptr<session::testing::TestDatabase> database;
    std::shared_ptr<session::testing::RecordingChannel> page = std::make_shared<session::testing::RecordingChannel>();
    std::shared_ptr<session::ReplayBuffer> replay;
    std::chrono::steady_clock::time_point now {};
};

class RecordedShells : public RecorderTest, public testing::WithParamInterface<const char*> { };

// Replays a recorded session of the named shell and compares the blocks with the commands typed in
// it. The parameter names both the fixture file and the shell of the session row.
TEST_P(RecordedShells, SessionBecomesBlocks)
{
    const std::string root = folder.str();
    // The user's and the machine's git settings are shut out, so that they cannot change the
    // outcome. The empty commit gives the worktree something to branch from, and the worktree puts
    // a second branch, "feature", in a folder next to the repository.
    const std::string git = "GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(std::system((git + "init -q -b main " + root + "/repo && " + git + "-C " + root
                  + "/repo commit -q --allow-empty -m init && " + git + "-C " + root
                  + "/repo worktree add -q -b feature " + root + "/wt >/dev/null 2>&1")
                              .c_str()),
        0);
    // The recording holds a placeholder for its folder, since the temporary folder has another
    // path on each run.
    const std::string stream = replace_all(read_fixture(std::string(GetParam()) + ".session"), "@ROOT@", root);

    // First the whole stream in one read, then 7 bytes at a time, which cuts through escape
    // sequences and multi-byte characters. Both must give the same blocks.
    for (const std::size_t piece : { stream.size(), std::size_t(7) }) {
        SCOPED_TRACE(piece);
        // Each pass records into a session of its own.
        const std::string session_id = "s" + std::to_string(piece);
        ASSERT_TRUE(database->with(
            [&](auto& c) { return store::sessions::start_session(c, session_id, GetParam(), root, true); }));
        auto pass_page = std::make_shared<session::testing::RecordingChannel>();
        // The guard is a temporary, so the lock is released at the end of this statement. A new
        // page for each pass keeps the message counts below to this pass alone.
        replay->lock()->channels = session::SessionChannels { pass_page, pass_page, pass_page };
        BlockRecorder recorder(
            session_id, root + "/home", 50 * 1'048'576, database->access(), replay, [this] { return now; });
        feed(recorder, stream, piece);

        std::vector<sb::Block> all;
        for (auto& block : blocks()) {
            // The second pass also finds the blocks of the first in the database.
            if (block.session_id == session_id)
                all.push_back(block);
        }
        // The folder and branch are those in which the command started: the first cd is stored
        // under home without a branch, and the command after it under repo on main.
        const struct {
            std::string command, cwd;
            std::optional<std::string> branch;
            std::optional<std::int64_t> exit;
        } expected[] = {
            { "cd " + root + "/repo", root + "/home", std::nullopt, 0 },
            { "echo hello", root + "/repo", "main", 0 },
            { "false", root + "/repo", "main", 1 },
            { "cd " + root + "/wt", root + "/repo", "main", 0 },
            { "printf '\\033[?1049hfull screen\\033[?1049l'; echo after", root + "/wt", "feature", 0 },
            { "echo h\xc3\xa9llo w\xc3\xb6rld", root + "/wt", "feature", 0 },
        };
        // The six commands above and the final exit. Stopping here on fewer keeps the indexing
        // below in range.
        ASSERT_GE(all.size(), 7u);
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(all[i].seq, static_cast<std::int64_t>(i + 1));
            EXPECT_EQ(all[i].command, expected[i].command);
            EXPECT_EQ(all[i].command_source, "shell");
            EXPECT_EQ(all[i].cwd, expected[i].cwd);
            EXPECT_EQ(all[i].git_branch, expected[i].branch);
            EXPECT_EQ(all[i].exit_code, expected[i].exit);
            EXPECT_EQ(all[i].state, sb::BlockState::finished);
            // Only the printf at index 4 switches to the alternate screen, with ?1049h.
            EXPECT_EQ(all[i].interactive, i == 4);
        }
        EXPECT_EQ(all[6].command, "exit");
        // The shell ends during this command, so the test asks only that the block was closed, not
        // how.
        EXPECT_NE(all[6].state, sb::BlockState::running);
        EXPECT_NE(output_of(all[1].id).find("hello\r\n"), std::string::npos);
        // What was drawn on the alternate screen is left out of the stored output, and the text
        // printed after leaving it is kept.
        const std::string full_screen = output_of(all[4].id);
        EXPECT_EQ(full_screen.find("full screen"), std::string::npos);
        EXPECT_NE(full_screen.find("after"), std::string::npos);
        // Limited to this block's row, because in the second pass the first session's block
        // matches "after" as well.
        EXPECT_EQ(count("SELECT count(*) FROM blocks_fts WHERE blocks_fts MATCH 'output_text:after' AND rowid = "
                        "(SELECT rowid FROM blocks WHERE id = '"
                      + all[4].id + "')"),
            1);
        EXPECT_EQ(count("SELECT count(*) FROM audit_events WHERE action = 'command.run' AND session_id = '" + session_id
                      + "'"),
            static_cast<std::int64_t>(all.size()));

        // Events: a cwd event per change, and a started and finished event per block, in order.
        std::vector<std::string> kinds;
        for (const auto& message : pass_page->json())
            kinds.push_back(message["kind"]);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "started"), static_cast<std::ptrdiff_t>(all.size()));
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "finished"), static_cast<std::ptrdiff_t>(all.size()));
        // The session visits three folders: home, repo and wt.
        EXPECT_GE(std::count(kinds.begin(), kinds.end(), "cwd"), 3);
        // The guard holds the replay lock to the end of this pass; the next pass locks the same
        // buffer again.
        const auto state = replay->lock();
        EXPECT_FALSE(state->running_block);
        ASSERT_TRUE(state->last_cwd);
        EXPECT_EQ(state->last_cwd->path, root + "/wt");
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, RecordedShells, testing::Values("bash", "zsh", "fish"),
    [](const auto& info) { return std::string(info.param); });

// Follows the stored size through the three occasions on which output is written: a full piece of
// 65,536 bytes, a pause, and the end of the command.
TEST_F(RecorderTest, OutputIsWrittenInWholePiecesThenAfterSilence)
{
    BlockRecorder recorder = make_recorder();
    recorder.record({ Started { "cat big", "/tmp", 1, CommandSource::shell } });
    const std::string id = blocks().at(0).id;
    const std::string chunk(100'000, 'x');
    for (int i = 0; i < 31; ++i) // 3,100,000 bytes within the same instant
        recorder.record({ Output { std::vector<std::uint8_t>(chunk.begin(), chunk.end()), 1 } });
    const std::int64_t stored = count("SELECT output_bytes FROM blocks WHERE id = '" + id + "'");
    // Of 3,100,000 bytes, 47 whole pieces make 3,080,192; the other 19,808 still wait in memory.
    // Together the two checks allow no other multiple up to the amount recorded.
    EXPECT_EQ(stored % 65'536, 0);
    EXPECT_GT(stored, 3'100'000 - 65'536);

    // After the pause one more byte is enough to have the waiting 19,808 bytes written along with
    // it.
    now += std::chrono::milliseconds(1500);
    recorder.record({ Output { { 'y' }, 1 } });
    EXPECT_EQ(count("SELECT output_bytes FROM blocks WHERE id = '" + id + "'"), 3'100'001);

    // The clock stands still here, so it is the finish that gets the last byte written.
    recorder.record({ Output { { 'z' }, 1 }, Finished { 0, 1, false, false } });
    EXPECT_EQ(count("SELECT output_bytes FROM blocks WHERE id = '" + id + "'"), 3'100'002);
    // The full-text row is built from the first 2 MiB only: one long word of x.
    EXPECT_EQ(count("SELECT count(*) FROM blocks_fts WHERE blocks_fts MATCH 'output_text:y'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM blocks_fts"), 1);
}

TEST_F(RecorderTest, FailedStartSkipsItsSeqAndOutput)
{
    // Occupies seq 1 of the session, so that the recorder's own start with seq 1 is refused.
    ASSERT_TRUE(database->with([](auto& c) {
        return sb::insert_running(c, { "s1", 1, "taken", "shell", "/", std::nullopt });
    }));
    BlockRecorder recorder = make_recorder();
    // The output and finish of the refused block must not reach the row that already holds seq 1,
    // and the next command must be recorded as usual.
    recorder.record({ Started { "clash", std::nullopt, 1, CommandSource::shell }, Output { { 'a' }, 1 },
        Finished { 0, 1, false, false }, Started { "next", std::nullopt, 2, CommandSource::screen },
        Finished { 3, 2, false, false } });
    const auto all = blocks();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].command, "taken");
    EXPECT_EQ(all[0].state, sb::BlockState::running);
    EXPECT_EQ(all[1].command, "next");
    EXPECT_EQ(all[1].cwd, folder.str()); // no cwd known: the session's start folder
    EXPECT_EQ(all[1].exit_code, 3);
    // Just the start and finish of seq 2: the page hears nothing of a block that was not stored.
    ASSERT_EQ(page->json().size(), 2u);
    EXPECT_EQ(page->json()[0]["kind"], "started");
    EXPECT_EQ(page->json()[0]["seq"], 2);
}

TEST_F(RecorderTest, NewStartInterruptsRunningBlockAndGonePageIsIgnored)
{
    BlockRecorder recorder = make_recorder();
    // The page goes before anything is recorded, so every message to it is lost; the blocks and
    // the replay state must come out the same.
    page->go_away();
    recorder.record({ CwdChanged { "/srv" }, Started { "one", std::nullopt, 1, CommandSource::unknown },
        Started { "two", std::nullopt, 2, CommandSource::unknown } });
    const auto all = blocks();
    ASSERT_EQ(all.size(), 2u);
    // No finish came for "one" before "two" started, so it is closed without an exit code.
    EXPECT_EQ(all[0].state, sb::BlockState::interrupted);
    EXPECT_EQ(all[0].exit_code, std::nullopt);
    // The start event named no folder, so the last reported one applies rather than the session's
    // start folder.
    EXPECT_EQ(all[1].cwd, "/srv");
    const auto state = replay->lock();
    ASSERT_TRUE(state->running_block);
    EXPECT_EQ(state->running_block->seq, 2u);
    ASSERT_TRUE(state->last_cwd);
    EXPECT_EQ(state->last_cwd->path, "/srv");
}

TEST_F(RecorderTest, EventsTheDatabaseRefusedAreWrittenInOrderOnceItAcceptsWritesAgain)
{
    // The same file through a read-only connection refuses every write the way a full disk does.
    auto read_only = store::sqlite::Connection::open(folder.path() / "quorvane.db", store::sqlite::OpenMode::read_only);
    ASSERT_TRUE(read_only) << read_only.error().display();
    bool refusing = false;
    const WithDatabase real = database->access();
    WithDatabase flaky = [&](const std::function<void(store::sqlite::Connection&)>& work) {
        if (!refusing)
            return real(work);
        work(*read_only);
        // Returns true because the work did run; the refusal shows only in the failing writes. A
        // closed database is a different case, tested at the end.
        return true;
    };
    BlockRecorder recorder("s1", folder.str(), 50 * 1'048'576, flaky, replay, [this] { return now; });
    recorder.record({ Started { "make", std::nullopt, 1, CommandSource::shell }, Output { { 'a' }, 1 } });

    refusing = true;
    testing::internal::CaptureStderr();
    // Longer than the pause after which waiting output is written, so the "a" from before is due
    // as well.
    now += std::chrono::seconds(2);
    recorder.record({ Output { bytes("done\n"), 1 }, Finished { 0, 1, false, false } });
    recorder.record({ Started { "ls", std::nullopt, 2, CommandSource::shell }, Output { bytes("x"), 2 } });
    // Another attempt while writes are still refused, which must not log a second time.
    recorder.record({});
    const std::string logged = testing::internal::GetCapturedStderr();
    // Three batches were refused, but only the first refusal is logged.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("session s1"), std::string::npos) << logged;
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_EQ(blocks()[0].state, sb::BlockState::running) << "nothing already stored changes";
    // The page has heard only of the first start; later events are announced once they are stored.
    EXPECT_EQ(page->json().size(), 1u);

    refusing = false;
    testing::internal::CaptureStderr();
    recorder.record({}); // the session's end, with nothing new
    EXPECT_NE(testing::internal::GetCapturedStderr().find("recorded again"), std::string::npos);
    const auto all = blocks();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].state, sb::BlockState::finished);
    EXPECT_EQ(all[0].exit_code, 0);
    EXPECT_EQ(output_of(all[0].id), "adone\n") << "each byte written once";
    EXPECT_EQ(all[1].command, "ls");
    EXPECT_EQ(all[1].state, sb::BlockState::running);
    // Only the finished block has a full-text row; "ls" is still running.
    EXPECT_EQ(count("SELECT count(*) FROM blocks_fts"), 1);
    std::vector<std::string> kinds;
    for (const auto& event : page->json())
        kinds.push_back(event["kind"].get<std::string>() + std::to_string(event["seq"].get<int>()));
    // Each message came once and in the order of the events, although the last two were sent late.
    EXPECT_EQ(kinds, (std::vector<std::string> { "started1", "finished1", "started2" }));
}

// The data folder on a small file system of its own that the test fills up, as a disk that
// stays full: a tmpfs mounted over the test's folder (the test needs the right to mount).
class FullDiskTest : public RecorderTest {
protected:
    static constexpr std::size_t disk_bytes = 4 * 1'048'576;

    void SetUp() override
    {
        const std::string options = "size=" + std::to_string(disk_bytes) + ",mode=0700";
        // Mounted before the base set-up, so that the database is created on the small file
        // system. Without the right to mount, the test is skipped rather than failed.
        if (::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, options.c_str()) != 0)
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        mounted = true;
        RecorderTest::SetUp();
    }

    // Runs after a skipped set-up too, hence the checks. The database is still open at this point,
    // as the fixture's members go later, so the mount is detached lazily instead of being refused
    // as busy.
    void TearDown() override
    {
        if (filler >= 0)
            ::close(filler);
        if (mounted)
            ::umount2(folder.path().c_str(), MNT_DETACH);
    }

    // Takes every free byte of the file system.
    void fill()
    {
        filler = ::open((folder.path() / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(filler, 0);
        const std::vector<char> chunk(4096, 'f');
        while (::write(filler, chunk.data(), chunk.size()) > 0)
            filled += chunk.size();
        // Confirms that the loop ended for lack of space and not because of some other write
        // error.
        ASSERT_EQ(errno, ENOSPC);
    }

    void free_bytes(std::size_t bytes)
    {
        // Asking for more than the filler holds empties it, so free_bytes(disk_bytes) gives back
        // all that fill() took.
        filled -= std::min(filled, bytes);
        ASSERT_EQ(::ftruncate(filler, static_cast<off_t>(filled)), 0);
    }

    // A recorder whose writes wait in `held` while the disk is full, with little memory, so that
    // held output goes to the spill file and, while that cannot be written either, holds the
    // recording. What the page is told of waiting commands lands in `told`, under `told_mutex`.
    std::shared_ptr<BlockRecorder> held_recorder()
    {
        // 64 KiB of memory: one command's 200 KiB of output exceeds it, while 1 KiB fits. The two
        // tests below rely on this difference.
        held = std::make_shared<HeldWrites>(folder.path(), 64 * 1024, [this](std::size_t commands) {
            std::lock_guard lock(told_mutex);
            told.push_back(commands);
        });
        // Unlike make_recorder(), this passes no test clock.
        auto recorder = std::make_shared<BlockRecorder>("s1", folder.str(), 50 * 1'048'576, database->access(), replay);
        recorder->hold_with(held);
        return recorder;
    }

    bool mounted = false;
    int filler = -1;
    std::size_t filled = 0;
    std::shared_ptr<HeldWrites> held;
    std::mutex told_mutex;
    std::vector<std::size_t> told;
};

// Output of one command, distinct for each seq so that a byte stored twice or out of order shows.
std::vector<std::uint8_t> command_output(std::uint64_t seq, std::size_t size)
{
    std::vector<std::uint8_t> out(size);
    // The letter changes every 997 bytes, from a start that depends on seq: seq 1 begins with "h"
    // and turns to "i" at byte 997, seq 2 begins with "o". As 997 does not divide a piece of
    // 65,536 bytes, a lost or repeated piece shifts the pattern.
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>('a' + (seq * 7 + i / 997) % 26);
    return out;
}

// Records command `seq` whole: its start, `output_size` bytes of output and its exit code `seq`.
void record_step(BlockRecorder& recorder, std::uint64_t seq, std::size_t output_size)
{
    // An exit code equal to seq shows whether a finish ended up on the wrong block.
    recorder.record({ Started { "step " + std::to_string(seq), std::nullopt, seq, CommandSource::shell },
        Output { command_output(seq, output_size), seq },
        Finished { static_cast<std::int32_t>(seq), seq, false, false } });
}

bool eventually(const std::function<bool()>& done)
{
    // The limit is generous because it matters only on failure; a condition that holds is noticed
    // within about 20 ms. `done` takes told_mutex itself in the tests below, so the caller must
    // not hold it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST_F(FullDiskTest, BlocksHeldByAFullDiskAreWrittenInOrderOnceEachWithTheirExitCodes)
{
    auto recorder = held_recorder();
    constexpr std::size_t output_size = 200 * 1024;
    auto run = [&](std::uint64_t seq) { record_step(*recorder, seq, output_size); };
    // Stored while there is still room, so the held blocks have to follow an existing one.
    run(1);
    ASSERT_EQ(blocks().size(), 1u);

    fill();
    // Captured to keep the expected messages about refused writes out of the test's output; the
    // text is thrown away later.
    testing::internal::CaptureStderr();
    // On a thread of its own, because record() can block once neither memory nor the spill file
    // takes more output, and this thread has to free the space.
    std::thread commands([&] {
        for (std::uint64_t seq = 2; seq <= 7; ++seq)
            run(seq);
    });
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(told_mutex);
        return !told.empty() && told.back() > 0;
    })) << "the page hears that commands wait";

    // Less than the held writes need: some may go in, nothing may be lost. Each retry round
    // tells the page the count before it retries, so the second count told after the space came
    // back follows a retry that had that space.
    const auto told_before = [&] {
        std::lock_guard lock(told_mutex);
        return told.size();
    }();
    // 128 KiB is less than the 200 KiB of a single command, so the six waiting commands cannot all
    // go in.
    free_bytes(128 * 1024);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(told_mutex);
        return told.size() >= told_before + 2;
    })) << "a retry with some space";
    EXPECT_GT(held->commands(), 0u);

    // Must come before the join: the recording thread may be waiting for this very space.
    free_bytes(disk_bytes);
    commands.join();
    // An empty queue alone is not enough, since the page might not have been told yet; both must
    // hold.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(told_mutex);
        return held->commands() == 0 && !told.empty() && told.back() == 0;
    })) << "the page hears that they are written";
    (void)testing::internal::GetCapturedStderr();

    const auto all = blocks();
    ASSERT_EQ(all.size(), 7u);
    for (std::uint64_t seq = 1; seq <= 7; ++seq) {
        SCOPED_TRACE("seq " + std::to_string(seq));
        const auto& block = all[seq - 1];
        EXPECT_EQ(block.seq, static_cast<std::int64_t>(seq));
        EXPECT_EQ(block.state, sb::BlockState::finished) << "a late write never makes a block interrupted";
        EXPECT_EQ(block.exit_code, static_cast<std::int64_t>(seq));
        const auto expected = command_output(seq, output_size);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print 200 KiB of letters twice.
        EXPECT_TRUE(output_of(block.id) == std::string(expected.begin(), expected.end())) << "each byte once, in order";
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "quorvane.db-held-s1")) << "the spill file goes";
}

// A block small enough to wait in memory lets its command return; with no command after it, only
// the retry can write it once the disk has room.
TEST_F(FullDiskTest, ABlockHeldInMemoryIsWrittenOnceTheDiskHasRoomWithoutAnotherCommand)
{
    auto recorder = held_recorder();
    // 1 KiB fits in the 64 KiB of memory, so record() returns and can be called on the test's own
    // thread.
    auto run = [&](std::uint64_t seq) { record_step(*recorder, seq, 1024); };
    run(1);
    ASSERT_EQ(blocks().size(), 1u);

    fill();
    testing::internal::CaptureStderr();
    run(2);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(told_mutex);
        return !told.empty() && told.back() > 0;
    })) << "the page hears that a command waits";
    free_bytes(disk_bytes);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(told_mutex);
        // told.back() needs no check for an empty list here, as the wait above ended only after a
        // count had arrived.
        return held->commands() == 0 && told.back() == 0;
    })) << "the retry writes it";
    (void)testing::internal::GetCapturedStderr();
    const auto all = blocks();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].exit_code, 2);
    const auto expected = command_output(2, 1024);
    EXPECT_TRUE(output_of(all[1].id) == std::string(expected.begin(), expected.end()));
}

// Unlike refused writes, which are kept for later, events are given up when the database has been
// closed, and the recorder must survive that.
TEST_F(RecorderTest, DropsEventsOnceTheDatabaseIsGone)
{
    BlockRecorder recorder = make_recorder();
    database->close();
    recorder.record({ CwdChanged { "/srv" }, Started { "one", std::nullopt, 1, CommandSource::unknown } });
    // Even the folder change, which needs no block, is not announced.
    EXPECT_TRUE(page->json().empty());
}

} // namespace
} // namespace quorvane::blocks
