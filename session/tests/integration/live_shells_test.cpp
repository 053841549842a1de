#include "core/store/blocks.h"
#include "core/store/database.h"
#include "core/store/sessions.h"
#include "core/tests/support/temp_folder.h"
#include "session/blocks/recorder.h"
#include "session/registry.h"
#include "session/tests/support/recording_channel.h"
#include "session/tests/support/test_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// Real bash, zsh and fish with the shipped integration, in real pseudo-terminals, recording into a
// real database: which command lines become blocks, and when they start.
namespace quorvane::session {
namespace {

namespace sb = store::blocks;
using Clock = std::chrono::system_clock;

// Milliseconds since the epoch of a stored time ("2026-01-02T03:04:05.678Z").
std::int64_t epoch_ms(const std::string& stamp)
{
    std::tm tm {};
    int ms = 0;
    if (std::sscanf(stamp.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
            &tm.tm_min, &tm.tm_sec, &ms)
        != 7)
        return -1;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&tm)) * 1000 + ms;
}

std::int64_t now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

class LiveShell : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::string shell = std::string("/usr/bin/") + GetParam();
        if (!std::filesystem::exists(shell))
            GTEST_SKIP() << shell << " is not installed";
        std::filesystem::create_directories(folder.path() / "home");
        auto opened = store::database::open_app_database(folder.path());
        ASSERT_TRUE(opened) << opened.error().display();
        database = std::make_unique<testing::TestDatabase>(std::move(*opened));
        ASSERT_TRUE(database->with(
            [&](auto& c) { return store::sessions::start_session(c, "live", shell, folder.str(), true); }));

        replay = std::make_shared<ReplayBuffer>(SessionChannels { page, page, page }, 0);
        auto recorder
            = std::make_shared<blocks::BlockRecorder>("live", folder.str(), 50 * 1'048'576, database->access(), replay);
        SpawnOptions options;
        options.shell = shell;
        options.app_version = "0.1.0";
        options.cwd = folder.str();
        options.integration_dir = folder.path() / "integration";
        options.env = { { "HOME", (folder.path() / "home").string() }, { "PS1", "$ " }, { "HISTFILE", "/dev/null" } };
        PumpContext context;
        context.session_id = "live";
        context.replay = replay;
        context.record_blocks
            = [recorder](std::vector<blocks::TrackerEvent> events) { recorder->record(std::move(events)); };
        context.end_session = [](std::optional<std::uint32_t>) {};
        auto info = Session::spawn(registry, "live", std::move(options), std::move(context));
        ASSERT_TRUE(info) << info.error().message();
        ASSERT_TRUE(info->shell_integration);
        ASSERT_TRUE(prompts_reach(1)) << page->bytes();
    }

    void TearDown() override
    {
        if (registry.find("live"))
            (void)registry.close("live");
    }

    // The prompt's end mark has been drawn at least `count` times.
    bool prompts_reach(std::size_t count)
    {
        return page->wait_for(
            [&](const std::string& bytes, const auto&) {
                std::size_t seen = 0;
                for (auto at = bytes.find("\x1b]133;B\x07"); at != std::string::npos;
                     at = bytes.find("\x1b]133;B\x07", at + 1))
                    ++seen;
                return seen >= count;
            },
            std::chrono::minutes(1));
    }

    // Types a line at the prompt and answers the time the Enter was written.
    std::int64_t type(const std::string& line)
    {
        const std::string text = line + "\r";
        const std::int64_t at = now_ms();
        EXPECT_TRUE(registry.write("live", { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() }));
        return at;
    }

    std::vector<sb::Block> blocks()
    {
        return database->with([](store::sqlite::Connection& connection) {
            std::vector<sb::Block> out;
            auto select = connection.prepare("SELECT id FROM blocks ORDER BY seq");
            while (select && select->step().value_or(false)) {
                auto block = sb::get(connection, *select->column_text(0), sb::Deleted::include);
                if (block && *block)
                    out.push_back(**block);
            }
            return out;
        });
    }

    // Waits (a generous minute by default) until `count` blocks are finished.
    std::vector<sb::Block> finished_blocks(std::size_t count, std::chrono::minutes patience = std::chrono::minutes(1))
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::vector<sb::Block> all;
        while (std::chrono::steady_clock::now() < deadline) {
            all = blocks();
            std::size_t done = 0;
            for (const auto& block : all)
                done += block.state == sb::BlockState::finished ? 1 : 0;
            if (done >= count)
                return all;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return all;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<testing::TestDatabase> database;
    std::shared_ptr<testing::RecordingChannel> page = std::make_shared<testing::RecordingChannel>();
    std::shared_ptr<ReplayBuffer> replay;
    SessionRegistry registry;
};

class PosixShell : public LiveShell { };

// A subshell, a timed subshell and a group each become a block with the line as typed; a slow
// expansion of the command's word list starts its block when the line is entered, not when the
// expansion is done.
TEST_P(PosixShell, EveryCommandLineIsABlockStartedAtEnter)
{
    const std::vector<std::string> lines = {
        "(echo sub)",
        "time (yes | head -c 50M > /dev/null)",
        "{ echo grp; }",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        type(lines[i]);
        ASSERT_TRUE(prompts_reach(i + 2)) << page->bytes();
    }
    const std::int64_t enter = type("for i in $(sleep 4; echo 1 2); do :; done");
    const auto all = finished_blocks(lines.size() + 1);
    ASSERT_EQ(all.size(), lines.size() + 1) << page->bytes();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(all[i].command, lines[i]);
        EXPECT_EQ(all[i].command_source, "shell");
        EXPECT_EQ(all[i].exit_code, 0);
    }
    const auto& slow = all.back();
    EXPECT_EQ(slow.command, "for i in $(sleep 4; echo 1 2); do :; done");
    ASSERT_TRUE(slow.finished_at);
    const std::int64_t started = epoch_ms(slow.started_at);
    EXPECT_LT(started - enter, 1000) << "the block started " << started - enter << " ms after Enter";
    EXPECT_GE(epoch_ms(*slow.finished_at) - started, 3000) << "the block's time includes the expansion";
}

INSTANTIATE_TEST_SUITE_P(
    Shells, PosixShell, ::testing::Values("bash", "zsh"), [](const auto& info) { return std::string(info.param); });

class FishShell : public LiveShell { };

// fish refuses a subshell in parentheses; the line it refused does not stay in its editor, so the
// next line runs as typed and is recorded; the prompt drawn again after the refusal is marked as
// a prompt's start like any other; a slow expansion starts its block at Enter.
TEST_P(FishShell, RefusedLinesLeaveTheNextOneAsTyped)
{
    type("(echo sub)");
    ASSERT_TRUE(page->wait_for(
        [](const std::string& bytes, const auto&) {
            return bytes.find("command substitutions not allowed") != std::string::npos;
        },
        std::chrono::minutes(1)));
    ASSERT_TRUE(prompts_reach(2)) << page->bytes();
    EXPECT_TRUE(page->wait_for(
        [](const std::string& bytes, const auto&) {
            std::size_t starts = 0;
            for (auto at = bytes.find("\x1b]133;A\x07"); at != std::string::npos;
                 at = bytes.find("\x1b]133;A\x07", at + 1))
                ++starts;
            return starts >= 2;
        },
        std::chrono::minutes(1)))
        << page->bytes();
    type("time (yes | head -c 50M > /dev/null)");
    ASSERT_TRUE(prompts_reach(3)) << page->bytes();
    type("echo four");
    ASSERT_TRUE(prompts_reach(4)) << page->bytes();
    const std::int64_t enter = type("for i in (sleep 4; echo 1 2); true; end");
    const auto all = finished_blocks(2);
    ASSERT_EQ(all.size(), 2u) << page->bytes();
    EXPECT_EQ(all[0].command, "echo four");
    EXPECT_EQ(all[0].exit_code, 0);
    EXPECT_EQ(all[1].command, "for i in (sleep 4; echo 1 2); true; end");
    ASSERT_TRUE(all[1].finished_at);
    const std::int64_t started = epoch_ms(all[1].started_at);
    EXPECT_LT(started - enter, 1000) << "the block started " << started - enter << " ms after Enter";
    EXPECT_GE(epoch_ms(*all[1].finished_at) - started, 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Shells, FishShell, ::testing::Values("fish"), [](const auto& info) { return std::string(info.param); });

class PastedText : public LiveShell { };

// A pasted command of half a megabyte (a heredoc in bash and zsh) runs as it would without the
// integration: the hooks' escaping of its command line costs time in proportion to its length, not
// its square, which left bash at 100 % for minutes before the command started. fish, which has no
// heredoc, gets a quoted multi-line word of 50 KB: its own editor takes the square of a paste's
// length, a quarter of an hour for 500 KB with or without the integration. The minutes below are a
// deadline for a loaded machine, not the time it takes (bench/paste_bench.py gives that, against
// the bare shell).
TEST_P(PastedText, AHalfMegabyteCommandRuns)
{
    const bool fish = std::string(GetParam()) == "fish";
    std::string body;
    for (int i = 0; body.size() < (fish ? 50 : 500) * 1024; ++i)
        body += "line " + std::to_string(i) + " of the pasted text; a b c d e f g h i j k l m n o\n";
    const auto out = folder.path() / "out.txt";
    const std::string command
        = fish ? "printf %s '" + body + "' > " + out.string() : "cat > " + out.string() + " <<'EOF'\n" + body + "EOF";
    const std::string paste = "\x1b[200~" + command + "\x1b[201~\r";
    ASSERT_TRUE(registry.write("live", { reinterpret_cast<const std::uint8_t*>(paste.data()), paste.size() }));
    const auto all = finished_blocks(1, std::chrono::minutes(4));
    ASSERT_EQ(all.size(), 1u) << "the pasted command did not finish";
    EXPECT_EQ(all[0].exit_code, 0);
    // A command line past the longest mark is read back from the screen, where zsh draws so long
    // a line from a ">...." of its own.
    if (std::string(GetParam()) != "zsh") {
        EXPECT_TRUE(all[0].command.starts_with(command.substr(0, 12))) << all[0].command.substr(0, 80);
    }
    std::ifstream written(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), body);
}

INSTANTIATE_TEST_SUITE_P(Shells, PastedText, ::testing::Values("bash", "zsh", "fish"),
    [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace quorvane::session
