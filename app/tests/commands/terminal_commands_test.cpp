/*
 * Runs real shells through the terminal commands and checks three views of the same session: the
 * messages on the page's channels, the rows in the database, and the live state kept for a page
 * that re-attaches. A test usually spawns a shell, types or lets a script run, waits on the page
 * for a message, and then reads the rows. Output, block and exit events arrive from other threads,
 * so state that changes after a command returns is polled and not read once. The reload tests
 * follow a fixed order: the page load detaches the sessions, a new generation begins, sessions are
 * attached to it, and a reap closes those left behind.
 */
#include "app/tests/support/test_app.h"

#include "app/commands/attachment_commands.h"
#include "core/ids.h"
#include "core/store/sqlite.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <future>

#include <sys/stat.h>
#include <fstream>

namespace quorvane::commands {
namespace {

using testing_support::channel;
using testing_support::TestApp;

// The page's three channels of one terminal pane.
struct Pane {
    // The channel numbers come from the pane number: pane 1 uses 11, 12 and 13, pane 2 uses 21, 22
    // and 23. Panes with different numbers thus never share a channel in a test.
    std::uint64_t data, exit, block;
    explicit Pane(std::uint64_t n) : data(n * 10 + 1), exit(n * 10 + 2), block(n * 10 + 3) { }
    // The arguments are taken by value, so the caller's object stays as it was when the three
    // channels are added.
    nlohmann::json args(nlohmann::json extra) const
    {
        extra["onData"] = channel(data);
        extra["onExit"] = channel(exit);
        extra["onBlock"] = channel(block);
        return extra;
    }
};

nlohmann::json spawn(TestApp& app, const Pane& pane, nlohmann::json request)
{
    // The size is fixed here and replaces any size in the request.
    request["cols"] = 100;
    request["rows"] = 30;
    return app.ok("terminal_spawn", pane.args({ { "request", request } }));
}

// The text is sent as keystrokes, so a caller must add the "\r" that stands for the Enter key.
void type(TestApp& app, const std::string& id, const std::string& text)
{
    app.ok("terminal_write", { { "id", id }, { "data", text } });
}

// Waits until the newest message on the exit channel is exactly the given code, and gives false
// when the wait runs out.
bool exited_with(TestApp& app, const Pane& pane, const nlohmann::json& code)
{
    return app.page->wait([&] {
        auto messages = app.page->json(pane.exit);
        return !messages.empty() && messages.back() == nlohmann::json { { "code", code } };
    });
}

// Keeps the order of arrival, so index 0 is the first command that finished. Other kinds of event
// on the channel, such as started and cwd, are skipped.
std::vector<nlohmann::json> finished_blocks(TestApp& app, const Pane& pane)
{
    std::vector<nlohmann::json> out;
    for (const auto& event : app.page->json(pane.block))
        if (event.value("kind", "") == "finished")
            out.push_back(event["block"]);
    return out;
}

// The end is reported apart from the code, because a null exit code alone does not tell a running
// session from one that ended without a code.
std::optional<std::int64_t> session_exit_code(TestApp& app, const std::string& id, bool* ended)
{
    auto db = app.state->lock_db();
    auto row = db->prepare("SELECT ended_at, exit_code FROM sessions WHERE id = ?1");
    EXPECT_TRUE(row);
    EXPECT_TRUE(row->bind_all(id));
    auto step = row->step();
    EXPECT_TRUE(step && *step) << "no sessions row for " << id;
    *ended = !row->column_is_null(0);
    return row->column_is_null(1) ? std::nullopt : std::optional(*row->column_int64(1));
}

class ShellBlocks : public ::testing::TestWithParam<std::string> { };

TEST_P(ShellBlocks, CommandsBecomeBlocksWithExitCodesAndFolder)
{
    const std::string shell = GetParam();
    // A shell missing from the machine skips its case instead of failing it.
    if (!std::filesystem::exists(shell))
        GTEST_SKIP() << shell << " is not installed";
    TestApp app;
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", shell } });
    ASSERT_TRUE(info.value("shellIntegration", false)) << info.dump();
    const std::string id = info["id"];
    // The bash script is expected whichever shell is under test, so the install is not limited to
    // the shell being spawned.
    EXPECT_TRUE(std::filesystem::exists(app.data_dir() / "shell-integration" / "0.1.0-test" / "quorvane.bash"));

    type(app, id, "echo hi\r");
    // Each command is typed after the previous block has finished, so the blocks line up with the
    // commands. On failure the raw terminal output is printed.
    ASSERT_TRUE(app.page->wait([&] { return finished_blocks(app, pane).size() >= 1; })) << app.page->bytes(pane.data);
    type(app, id, "false\r");
    ASSERT_TRUE(app.page->wait([&] { return finished_blocks(app, pane).size() >= 2; })) << app.page->bytes(pane.data);
    type(app, id, "cd /tmp\r");
    // A change of folder shows as an event of its own kind, so this waits for that event and not
    // for a third finished block.
    ASSERT_TRUE(app.page->wait([&] {
        for (const auto& event : app.page->json(pane.block))
            if (event.value("kind", "") == "cwd" && event.value("path", "") == "/tmp")
                return true;
        return false;
    })) << app.page->bytes(pane.data);

    auto blocks = finished_blocks(app, pane);
    EXPECT_EQ(blocks[0]["command"], "echo hi");
    EXPECT_EQ(blocks[0]["exitCode"], 0);
    EXPECT_EQ(blocks[0]["state"], "finished");
    EXPECT_EQ(blocks[1]["command"], "false");
    EXPECT_EQ(blocks[1]["exitCode"], 1);
    EXPECT_NE(app.page->bytes(pane.data).find("hi"), std::string::npos);

    auto db = app.state->lock_db();
    auto rows = db->prepare("SELECT command, exit_code FROM blocks WHERE session_id = ?1 ORDER BY seq");
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->bind_all(id));
    std::vector<std::pair<std::string, std::optional<std::int64_t>>> stored;
    // A step gives true while there is another row, which ends the loop after the last one.
    while (*rows->step())
        stored.emplace_back(*rows->column_text(0), *rows->column_optional_int64(1));
    // The block of the cd command may or may not be stored by now, so only the first two rows are
    // certain.
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored[0], (std::pair<std::string, std::optional<std::int64_t>> { "echo hi", 0 }));
    EXPECT_EQ(stored[1], (std::pair<std::string, std::optional<std::int64_t>> { "false", 1 }));
}

// Test names cannot contain slashes, so each case is named after the file alone: "/usr/bin/zsh"
// becomes "zsh".
INSTANTIATE_TEST_SUITE_P(RealShells, ShellBlocks, ::testing::Values("/bin/bash", "/usr/bin/zsh", "/usr/bin/fish"),
    [](const auto& info) { return std::filesystem::path(info.param).filename().string(); });

TEST(TerminalSpawn, AlternateScreenMakesTheBlockInteractive)
{
    TestApp app;
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", "/bin/bash" } });
    const std::string id = info["id"];
    // The first tput switches to the alternate screen and the second leaves it. The block must
    // stay marked as interactive even though the normal screen is back when it finishes.
    type(app, id, "tput smcup; echo drawn; tput rmcup\r");
    ASSERT_TRUE(app.page->wait([&] { return !finished_blocks(app, pane).empty(); })) << app.page->bytes(pane.data);
    EXPECT_EQ(finished_blocks(app, pane)[0]["interactive"], true);
}

TEST(TerminalSpawn, ExitCodeReachesTheRowAndThePage)
{
    TestApp app;
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", "/bin/sh" }, { "args", { "-c", "exit 3" } } });
    ASSERT_FALSE(info["shellIntegration"].get<bool>());
    // Once the page has the exit message the row must already be ended, which is why the row is
    // read below without a wait.
    ASSERT_TRUE(exited_with(app, pane, 3));
    bool ended = false;
    EXPECT_EQ(session_exit_code(app, info["id"], &ended), 3);
    EXPECT_TRUE(ended);
}

TEST(TerminalSpawn, OneMebibyteInOrderOnData)
{
    TestApp app;
    Pane pane(1);
    // Each line is 15 digits and a newline, 16 bytes, and 65536 of them make 1048576 bytes.
    // Turning off output processing keeps the terminal from changing "\n" into "\r\n", which would
    // break the exact comparison.
    auto info = spawn(app, pane,
        { { "shell", "/bin/sh" },
            { "args",
                { "-c", "stty -opost; i=0; while [ $i -lt 65536 ]; do printf '%015d\\n' $i; i=$((i+1)); done" } } });
    ASSERT_TRUE(exited_with(app, pane, 0));
    std::string expected;
    for (int i = 0; i < 65536; ++i)
        expected += fmt::format("{:015d}\n", i);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, a mebibyte each.
    EXPECT_TRUE(app.page->bytes(pane.data) == expected);
}

TEST(TerminalSpawn, The129thSessionIsRefusedWithItsRowEnded)
{
    TestApp app;
    // Reserving takes up places without starting any shell or writing a session row, so the limit
    // of 128 is reached cheaply.
    for (std::size_t i = 0; i < session::max_sessions; ++i)
        ASSERT_TRUE(app.terminals->reserve(fmt::format("held-{}", i)));
    Pane pane(1);
    auto reply = app.call("terminal_spawn", pane.args({ { "request", { { "cols", 80 }, { "rows", 24 } } } }));
    ASSERT_EQ(reply.kind(), ipc::Reply::Kind::error);
    EXPECT_EQ(
        reply.command_error(), (ipc::CommandError { "session-invalid", "invalid request: at most 128 sessions" }));
    // The refused spawn had already written its session row. That row must be closed, or it would
    // look like a session still running: none open, one in total.
    auto db = app.state->lock_db();
    auto open = db->prepare("SELECT count(*) FROM sessions WHERE ended_at IS NULL");
    ASSERT_TRUE(open && *open->step());
    EXPECT_EQ(*open->column_int64(0), 0);
    auto all = db->prepare("SELECT count(*) FROM sessions");
    ASSERT_TRUE(all && *all->step());
    EXPECT_EQ(*all->column_int64(0), 1);
}

TEST(TerminalSpawn, RequestShapeIsCheckedBeforeAnythingHappens)
{
    TestApp app;
    Pane pane(1);
    // The width is above 65535, the largest value of an unsigned 16-bit number, so the request
    // fails while its arguments are read.
    auto too_wide = app.call("terminal_spawn", pane.args({ { "request", { { "cols", 70000 }, { "rows", 24 } } } }));
    ASSERT_EQ(too_wide.kind(), ipc::Reply::Kind::rejection);
    EXPECT_EQ(too_wide.rejection_text(),
        "invalid args `request` for command `terminal_spawn`: invalid value: integer, expected u16");
    auto no_channel = app.call("terminal_spawn", { { "request", { { "cols", 80 }, { "rows", 24 } } } });
    ASSERT_EQ(no_channel.kind(), ipc::Reply::Kind::rejection);
    EXPECT_EQ(no_channel.rejection_text(),
        "invalid args `onData` for command `terminal_spawn`: command terminal_spawn missing required key onData");
    // Unlike a spawn refused at the session limit, a rejected one leaves no row at all.
    auto db = app.state->lock_db();
    auto all = db->prepare("SELECT count(*) FROM sessions");
    ASSERT_TRUE(all && *all->step());
    EXPECT_EQ(*all->column_int64(0), 0);
}

TEST(TerminalAttach, ReplaysExactlyAfterAReloadAndReapClosesOlderGenerations)
{
    TestApp app;
    // The reply is the number of the page's generation, 1 for the first page and 2 after the
    // reload below.
    EXPECT_EQ(app.ok("terminal_begin", {}), 1);
    Pane first(1), second(2);
    // The script turns on bracketed paste (2004) and hides the cursor (25), two modes a replay has
    // to restore. Its first read is answered while no page is attached; the second keeps the shell
    // alive for the attach.
    auto kept = spawn(app, first,
        { { "shell", "/bin/sh" },
            { "args", { "-c", "printf 'before\\033[?2004h\\033[?25l'; read x; printf 'after %s' \"$x\"; read y" } } });
    // This session is never attached again, so it is the one the reap should close.
    auto dropped = spawn(app, second, { { "shell", "/bin/sh" }, { "args", { "-c", "read x" } } });
    ASSERT_TRUE(app.page->wait([&] { return app.page->bytes(first.data).find("before") != std::string::npos; }));

    // The page reloads: the sessions detach, the new page begins a generation and re-attaches one.
    commands::terminal_commands::on_page_load(*app.states);
    type(app, kept["id"], "while-away\n");
    ASSERT_TRUE(app.page->wait([&] {
        // The page is detached and receives nothing, so the output is looked for in the session's
        // ring. The guard is released after each try, which lets the reader add more in between.
        auto replay = app.reattach->find(kept["id"]);
        auto guard = replay->lock();
        std::string ring(guard->ring.bytes().begin(), guard->ring.bytes().end());
        return ring.find("after while-away") != std::string::npos;
    }));
    EXPECT_EQ(app.ok("terminal_begin", {}), 2);
    Pane again(3);
    auto attached = app.ok("terminal_attach", again.args({ { "id", kept["id"] }, { "cols", 90 }, { "rows", 20 } }));
    EXPECT_EQ(attached["exited"], false);
    EXPECT_EQ(attached["code"], nullptr);
    EXPECT_EQ(attached["session"]["id"], kept["id"]);
    const std::string replayed = app.page->bytes(again.data);
    // The whole replay arrives as one message, not in the pieces in which the shell wrote it.
    EXPECT_EQ(app.page->byte_messages(again.data), 1u);
    // The replay must end with both modes set again: the cursor sequence has 6 bytes and the paste
    // sequence 8, so the match starts 14 bytes before the end.
    EXPECT_EQ(replayed.rfind("\x1b[?25l\x1b[?2004h"), replayed.size() - 14) << replayed;
    EXPECT_NE(replayed.find("after while-away"), std::string::npos);
    EXPECT_EQ(app.page->bytes(first.data).find("after"), std::string::npos) << "nothing reached the old page";

    // Attaching moved the first session into generation 2. Only the second still belongs to
    // generation 1, so one session is closed.
    EXPECT_EQ(app.ok("terminal_reap", {}), 1);
    // The reap returns before the session has gone, so its disappearance is waited for.
    ASSERT_TRUE(app.page->wait([&] { return app.terminals->find(dropped["id"]).has_value() == false; }));
    EXPECT_TRUE(app.terminals->find(kept["id"]));
    EXPECT_EQ(app.ok("terminal_reap", {}), 0);
    auto db = app.state->lock_db();
    auto audits = db->prepare("SELECT details_json FROM audit_events WHERE action = 'app.reload.reap'");
    ASSERT_TRUE(audits && *audits->step());
    EXPECT_EQ(nlohmann::json::parse(*audits->column_text(0)), (nlohmann::json { { "closed", 1 } }));
    // There is one audit row for two reaps: the second closed nothing and recorded nothing.
    EXPECT_FALSE(*audits->step());
}

TEST(TerminalAtPrompt, FalseWhileAProgramRuns)
{
    TestApp app;
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", "/bin/bash" } });
    const std::string id = info["id"];
    // The prompt state follows the shell with a delay, both after the start and after a command is
    // typed, so it is asked for repeatedly.
    auto at_prompt_is = [&](const nlohmann::json& expected) {
        return app.page->wait([&] { return app.call("terminal_at_prompt", { { "id", id } }).value() == expected; });
    };
    ASSERT_TRUE(at_prompt_is(true));
    // The sleep outlasts the check by far, so the program is still running when the session is
    // closed.
    type(app, id, "sleep 30\r");
    EXPECT_TRUE(at_prompt_is(false));
    app.ok("terminal_close", { { "id", id } });
    ASSERT_TRUE(exited_with(app, pane, 1));
    // Once the exit has been reported the session is no longer known, so the same question becomes
    // an error and not false.
    auto gone = app.call("terminal_at_prompt", { { "id", id } });
    ASSERT_EQ(gone.kind(), ipc::Reply::Kind::error);
    EXPECT_EQ(gone.command_error().code, "session-not-found");
}

TEST(TerminalCommands, SessionErrorsAreCommandErrors)
{
    TestApp app;
    auto write = app.call("terminal_write", { { "id", "nope" }, { "data", "x" } });
    ASSERT_EQ(write.kind(), ipc::Reply::Kind::error);
    EXPECT_EQ(write.command_error(), (ipc::CommandError { "session-not-found", "no session nope" }));
    // Both the id and the width are wrong here. The rejection shows that argument types are
    // checked before the session is looked up.
    auto resize = app.call("terminal_resize", { { "id", "nope" }, { "cols", "80" }, { "rows", 24 } });
    ASSERT_EQ(resize.kind(), ipc::Reply::Kind::rejection);
    EXPECT_EQ(resize.rejection_text(),
        "invalid args `cols` for command `terminal_resize`: invalid type: string, expected u16");
}

} // namespace
} // namespace quorvane::commands

namespace quorvane::commands {
namespace {

// Gives the details of the session's start event as JSON text; the session id is stored as the
// event's target.
std::string start_audit_details(TestApp& app, const std::string& id)
{
    auto db = app.state->lock_db();
    auto row = db->prepare("SELECT details_json FROM audit_events WHERE action = 'session.start' AND target_id = ?1");
    EXPECT_TRUE(row && row->bind_all(id) && *row->step());
    return *row->column_text(0);
}

TEST(TerminalSpawn, SessionStartTellsWhetherIntegrationWasInstalled)
{
    TestApp app;
    // A file where the integration folder belongs makes the install fail.
    std::ofstream(app.data_dir() / "shell-integration") << "in the way";
    Pane pane(1);
    // A failed install does not fail the spawn: the shell starts without integration, and both the
    // reply and the audit event say so.
    auto info = spawn(app, pane, { { "shell", "/bin/bash" } });
    EXPECT_EQ(info["shellIntegration"], false);
    EXPECT_EQ(nlohmann::json::parse(start_audit_details(app, info["id"]))["shellIntegration"], false);
}

TEST(TerminalSpawn, SettingsAreReadWhileADatabaseTransactionHoldsItsLock)
{
    TestApp app;
    {
        // The inner block gives both locks back before the database lock is taken again below.
        auto locked = app.state->lock_settings_and_db();
        ASSERT_TRUE(locked.settings->set(*locked.db, "terminal.shellIntegration", false, audit::Actor::user()));
    }
    // A spawn reads two settings; the recorder may hold the database lock for a transaction.
    auto held = app.state->lock_db();
    // The read runs on a second thread while this one keeps the database lock, so it can finish
    // only if reading a setting does not need that lock.
    auto read = std::async(
        std::launch::async, [&] { return terminal_commands::setting_value(*app.state, "terminal.shellIntegration"); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(read.get(), nlohmann::json(false));
}

TEST(TerminalSpawn, IntegrationSettingOffWritesNoScripts)
{
    TestApp app;
    {
        auto locked = app.state->lock_settings_and_db();
        ASSERT_TRUE(locked.settings->set(*locked.db, "terminal.shellIntegration", false, audit::Actor::user()));
    }
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", "/usr/bin/zsh" } });
    EXPECT_EQ(info["shellIntegration"], false);
    // With the setting off, not even the folder for the scripts is created.
    EXPECT_FALSE(std::filesystem::exists(app.data_dir() / "shell-integration"));
}

TEST(TerminalAttach, RepliesWithTheStoredBlocksBehindTheReplayAndSendsTheRunningOne)
{
    TestApp app;
    app.ok("terminal_begin", {});
    Pane first(1);
    // One whole command as the shell-integration marks a shell would print: A and B around the
    // prompt, E with the command line, C where output starts, D with the exit status. The
    // backslashes are doubled so that the shell's printf makes the control bytes, and the two %s
    // take the command and its status.
    const std::string block
        = "\\033]133;A\\007\\033]133;B\\007\\033]633;E;%s\\007\\033]133;C\\007out\\033]133;D;%s\\007";
    // The first printf fills the template twice, giving "one" with status 0 and "two" with status
    // 3. The second leaves out the D mark, so "three" is still running while the shell waits in
    // read.
    auto info = spawn(app, first,
        { { "shell", "/bin/sh" },
            { "args",
                { "-c",
                    "printf '" + block + block
                        + "' one 0 two 3; printf "
                          "'\\033]133;A\\007\\033]133;B\\007\\033]633;E;three\\007\\033]133;C\\007'; read x" } } });
    // The page must not reload until the third block is known to be running, or the attach would
    // have nothing to announce.
    ASSERT_TRUE(app.page->wait([&] {
        auto replay = app.reattach->find(info["id"]);
        auto guard = replay->lock();
        return guard->running_block && guard->running_block->seq == 3;
    }));

    commands::terminal_commands::on_page_load(*app.states);
    app.ok("terminal_begin", {});
    Pane again(2);
    auto attached = app.ok("terminal_attach", again.args({ { "id", info["id"] }, { "cols", 80 }, { "rows", 24 } }));
    std::vector<std::string> stored;
    for (const auto& block : attached["blocks"])
        stored.push_back(fmt::format(
            "{} {} {}", block["seq"].get<int>(), block["command"].get<std::string>(), block["exitCode"].dump()));
    // The reply holds the running block as well, with a null exit code.
    EXPECT_EQ(stored, (std::vector<std::string> { "1 one 0", "2 two 3", "3 three null" }));
    std::vector<std::string> sent;
    for (const auto& event : app.page->json(again.block))
        sent.push_back(fmt::format("{} {} {} {}", event["kind"].get<std::string>(), event.value("seq", 0),
            event.contains("block") ? event["block"]["command"].get<std::string>() : "",
            event.contains("block") ? event["block"]["exitCode"].dump() : ""));
    // The finished blocks come in the reply alone. The channel gets a single started event, from
    // which the new page can follow the running block.
    EXPECT_EQ(sent, (std::vector<std::string> { "started 3 three null" }));
}

// The stored time of a row, as a point in time (stored times are UTC with milliseconds).
ids::UtcTime stored_time(const std::string& text)
{
    std::tm tm {};
    int millis = 0;
    // All seven fields must be read. The fraction is taken as a whole number, which is right for
    // milliseconds because they are stored with three digits.
    EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &millis),
        7)
        << text;
    // The tm structure counts years from 1900 and months from 0, so 2026-03 becomes 126 and 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would shift the result by the machine's time zone.
    return ids::UtcTime(std::chrono::seconds(::timegm(&tm))) + std::chrono::milliseconds(millis);
}

TEST(TerminalClose, APaneClosedMidStreamEndsItsBlockAtOnce)
{
    TestApp app;
    // The page's terminal never acknowledges again once its pane has closed.
    app.page->acknowledging = true;
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", "/bin/bash" } });
    const std::string id = info["id"];
    // The command prints without end, so the unacknowledged output is sure to reach the high mark.
    type(app, id, "yes streaming\r");
    // The reader is held back for the page that owes an acknowledgement.
    ASSERT_TRUE(app.page->wait([&] {
        auto replay = app.reattach->find(id);
        return replay && replay->lock()->unacked >= session::FlowLimits {}.high;
    }));

    // Taken before the close is sent, so the time measured below includes the close itself.
    const auto closed_at = ids::now_utc();
    app.ok("terminal_close", { { "id", id } });
    std::string state, finished_at;
    ASSERT_TRUE(app.page->wait([&] {
        // The database lock is taken afresh for each try and released after it, so the block's end
        // can be written in between.
        auto db = app.state->lock_db();
        auto row = db->prepare("SELECT state, finished_at FROM blocks WHERE session_id = ?1 AND seq = 1");
        // A null finish time means the block is still open, so the wait goes on.
        if (!row || !row->bind_all(id) || !*row->step() || row->column_is_null(1))
            return false;
        state = *row->column_text(0);
        finished_at = *row->column_text(1);
        return true;
    }));
    EXPECT_EQ(state, "interrupted");
    // Before, the reader waited out the stall limit for the closed page's acknowledgement; a
    // loaded machine may take a second or two, never the limit.
    EXPECT_LT(stored_time(finished_at) - closed_at, session::FlowLimits {}.stall / 2) << finished_at;
    auto db = app.state->lock_db();
    // Interrupting the block must not lose the count of what it had already printed.
    auto output = db->prepare("SELECT output_bytes FROM blocks WHERE session_id = ?1 AND seq = 1");
    ASSERT_TRUE(output && output->bind_all(id) && *output->step());
    EXPECT_GT(*output->column_int64(0), 0) << "the output so far is kept";
}

TEST(TerminalExit, EveryShellIsEndedAndRecordedBeforeTheExitGoesOn)
{
    TestApp app;
    // A page that owes acknowledgements holds the streaming session's reader back.
    app.page->acknowledging = true;
    Pane streaming(1);
    Pane quiet(2);
    const std::string busy = spawn(app, streaming, { { "shell", "/bin/bash" } })["id"];
    const std::string idle = spawn(app, quiet, { { "shell", "/bin/bash" } })["id"];
    type(app, busy, "yes streaming\r");
    ASSERT_TRUE(app.page->wait([&] {
        auto replay = app.reattach->find(busy);
        return replay && replay->lock()->unacked >= session::FlowLimits {}.high;
    }));

    // Nothing is waited for after this call: the rows are read at once, so the sessions must be
    // ended and recorded by the time it returns.
    commands::terminal_commands::end_all(*app.states, std::chrono::seconds(60));
    // The second shell ran no command, which shows that a session without a block gets its end
    // recorded too.
    for (const auto& id : { busy, idle }) {
        SCOPED_TRACE(id);
        bool ended = false;
        (void)session_exit_code(app, id, &ended);
        EXPECT_TRUE(ended) << "the session row is ended when the exit goes on";
    }
    auto db = app.state->lock_db();
    auto block = db->prepare("SELECT state FROM blocks WHERE session_id = ?1 AND seq = 1");
    ASSERT_TRUE(block && block->bind_all(busy) && *block->step());
    EXPECT_EQ(*block->column_text(0), "interrupted");
}

TEST(DataFolder, EveryFileTheProgramMakesIsPrivate)
{
    TestApp app;
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", "/bin/bash" } });
    ASSERT_TRUE(info["shellIntegration"].get<bool>());
    // The length is given explicitly: the 8-byte PNG signature and the 4 letters of "rest" make
    // 12.
    const std::string png("\x89PNG\r\n\x1a\nrest", 12);
    ASSERT_TRUE(attachment_commands::save_image(
        app.data_dir(), std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), ids::now_utc()));
    {
        auto locked = app.state->lock_settings_and_db();
        // Changing a setting makes the program write its settings file, so that file is covered by
        // the walk below.
        ASSERT_TRUE(locked.settings->set(*locked.db, "terminal.fontSize", 15, audit::Actor::user()));
    }

    std::size_t checked = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(app.data_dir());
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        if (it->path() == app.home()) {
            it.disable_recursion_pending(); // the test's stand-in for the user's home
            continue;
        }
        struct stat st { };
        // lstat looks at the entry itself, so a symbolic link would be judged by its own mode and
        // not by its target's.
        ASSERT_EQ(::lstat(it->path().c_str(), &st), 0);
        SCOPED_TRACE(it->path().string());
        // Folders must be open to their owner alone with mode 0700, and anything else must have
        // 0600.
        EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u);
        ++checked;
    }
    // Without this a walk that found nothing would pass.
    EXPECT_GT(checked, 10u) << "the database, the settings, the scripts and the attachment";
}

TEST(TerminalAttach, AnEndedSessionReplaysAndReportsItsExit)
{
    TestApp app;
    Pane pane(1);
    auto info = spawn(app, pane, { { "shell", "/bin/sh" }, { "args", { "-c", "printf 'done'; exit 4" } } });
    ASSERT_TRUE(exited_with(app, pane, 4));
    commands::terminal_commands::on_page_load(*app.states);
    app.ok("terminal_begin", {});
    Pane again(2);
    // The shell has already ended, and the attach succeeds even with a size of 0 by 0.
    auto attached = app.ok("terminal_attach", again.args({ { "id", info["id"] }, { "cols", 0 }, { "rows", 0 } }));
    EXPECT_EQ(attached["exited"], true);
    EXPECT_EQ(attached["code"], 4);
    // The shell set no terminal modes, so the replay is the printed text with nothing added behind
    // it.
    EXPECT_EQ(app.page->bytes(again.data), "done");
    // The exit is told twice, in the reply and as one message on the new pane's exit channel, so
    // code that listens to the channel sees it as well.
    EXPECT_EQ(app.page->json(again.exit), (std::vector<nlohmann::json> { { { "code", 4 } } }));
    auto unknown = app.call("terminal_attach", again.args({ { "id", "nope" }, { "cols", 1 }, { "rows", 1 } }));
    ASSERT_EQ(unknown.kind(), ipc::Reply::Kind::error);
    EXPECT_EQ(unknown.command_error(), (ipc::CommandError { "session-not-found", "no session nope" }));
}

} // namespace
} // namespace quorvane::commands
