/*
 * Feeds single run events to on_run_event and checks whether each is let through, what the
 * platform was told and what the audit log holds. Close requests and exit requests without a code
 * go through the quit gate; exit requests with a code pass it by. The final exit event ends the
 * sessions, records the quit and then acts on the relaunch flag, in that order.
 */
#include "app/host/run_events.h"

#include <gtest/gtest.h>

#include "app/host/quit_gate.h"
#include "app/tests/host/host_fixture.h"

namespace quorvane::host {
namespace {

using testing::ProcessEnded;

class RunEvents : public testing::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        register_state();
        app.states->manage<QuitGate>(std::make_shared<QuitGate>());
        app.states->manage<RelaunchFlag>(std::make_shared<RelaunchFlag>());
    }

    bool passes(RunEventKind kind, std::optional<int> code = std::nullopt)
    {
        // The handler reports a refusal by setting prevented on the event it was given, so the
        // event must be a variable that outlives the call.
        RunEvent event { kind, code };
        on_run_event(app, event, {}, executable);
        return !event.prevented;
    }

    std::filesystem::path executable = "/nowhere/bin/quorvane";
};

TEST_F(RunEvents, ExitRequestsWithACodePassTheIdleGate)
{
    EXPECT_TRUE(passes(RunEventKind::exit_requested, 0));
    EXPECT_TRUE(passes(RunEventKind::exit_requested, restart_exit_code));
    EXPECT_TRUE(platform.events.empty());
}

TEST_F(RunEvents, CloseTwiceWithoutAnAnswerClosesAndTheFollowingExitPasses)
{
    // The first close is held back and asks the page. The second counts as the answer and opens
    // the gate, so the codeless exit after it passes without a second event.
    EXPECT_FALSE(passes(RunEventKind::close_requested));
    ASSERT_EQ(platform.events.size(), 1u);
    EXPECT_EQ(platform.events[0].first, "quorvane://quit-requested");
    EXPECT_TRUE(passes(RunEventKind::close_requested));
    EXPECT_TRUE(passes(RunEventKind::exit_requested));
    EXPECT_EQ(platform.events.size(), 1u);
}

TEST_F(RunEvents, CodelessExitRequestIsGated)
{
    EXPECT_FALSE(passes(RunEventKind::exit_requested));
    EXPECT_EQ(platform.events.size(), 1u);
}

TEST_F(RunEvents, ExitEventEndsSessionsThenRecordsQuitOnce)
{
    std::vector<std::string> order;
    RunEvent exit { RunEventKind::exit, std::nullopt };
    on_run_event(
        app, exit,
        [&] {
            order.push_back("sessions");
            // The migration is still the newest row while the callback runs, which proves that
            // app.quit is written after the sessions have ended.
            EXPECT_EQ(audit_actions().back(), "app.migrate");
        },
        executable);
    EXPECT_EQ(order, std::vector<std::string> { "sessions" });
    auto rows = audit_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().action, "app.quit");
    EXPECT_EQ(rows.back().actor, "system:quorvane");
    EXPECT_EQ(rows.back().details, nlohmann::json::object());
    EXPECT_FALSE(platform.restart_on_exit);
}

TEST_F(RunEvents, ExitEventBeforeStartUpRecordsNothing)
{
    App bare { std::make_shared<ipc::States>(), &platform };
    RunEvent exit { RunEventKind::exit, std::nullopt };
    // This app has no states, so there is nothing to record through; the newest row is still the
    // one from the fixture's own database.
    EXPECT_NO_THROW(on_run_event(bare, exit, {}, executable));
    EXPECT_EQ(audit_actions().back(), "app.migrate");
}

TEST_F(RunEvents, RelaunchFlagWithoutAnInstallFolderUsesTheShellsRestart)
{
    app.states->find<RelaunchFlag>()->value = true;
    RunEvent exit { RunEventKind::exit, std::nullopt };
    // No install folder surrounds the executable, so the shell's restart is used and ends the
    // process by an exception. The flag is already cleared and app.quit already written by then.
    EXPECT_THROW(on_run_event(app, exit, {}, executable), ProcessEnded);
    EXPECT_FALSE(app.states->find<RelaunchFlag>()->value);
    EXPECT_EQ(audit_actions().back(), "app.quit");
}

} // namespace
} // namespace quorvane::host
