/*
 * Sends the quit and restart commands through a dispatcher and reads their effect from the
 * platform's recorded events and exits, the audit rows and the QuitGate and RelaunchFlag states. A
 * first quit request asks the page by an event, a second one quits, and a cancel starts that count
 * again. A restart goes one of two ways, by whether the executable lies in an install folder: the
 * shell's restart, or a flag that the later exit event acts on.
 */
#include "app/host/quit_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "app/host/run_events.h"
#include "app/ipc/dispatcher.h"
#include "app/tests/host/host_fixture.h"

namespace quorvane::host {
namespace {

namespace fs = std::filesystem;
using testing::ProcessEnded;

class QuitGateTest : public testing::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        register_state();
        app.states->manage<QuitGate>(std::make_shared<QuitGate>());
        app.states->manage<RelaunchFlag>(std::make_shared<RelaunchFlag>());
        // No marker file is written beside this bin folder, so restarts from it take the shell's
        // way.
        executable = folder.path() / "build" / "bin" / "quorvane";
        register_gate_commands(dispatcher, app, executable);
    }

    // Calls a command the way the page does and returns its reply.
    ipc::Reply call(std::string name, nlohmann::json args = nlohmann::json::object())
    {
        ipc::Call c;
        c.name = name;
        c.args = std::move(args);
        c.states = app.states;
        auto reply = answer(dispatcher, std::move(c));
        EXPECT_TRUE(reply);
        return reply ? *reply : ipc::Reply::null();
    }

    // Invokes the call and waits for its one reply, which the command thread sends.
    static std::optional<ipc::Reply> answer(ipc::Dispatcher& d, ipc::Call c)
    {
        // Shared with the responder, so that a reply arriving after the wait below has given up
        // still finds a live promise. A second reply would make set_value throw.
        auto promise = std::make_shared<std::promise<ipc::Reply>>();
        auto future = promise->get_future();
        c.responder = ipc::Responder(c.name, [promise](ipc::Reply r) { promise->set_value(std::move(r)); });
        d.invoke_handler(std::move(c));
        // The limit turns a command that does not reply into a failed expectation in call instead
        // of a test run that hangs.
        if (future.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
            return std::nullopt;
        return future.get();
    }

    std::size_t quit_events() const
    {
        std::size_t n = 0;
        // The comparison adds 1 or 0, and an event with the right name but another payload is not
        // counted.
        for (auto& [name, payload] : platform.events)
            n += name == quit_requested_event && payload == "null";
        return n;
    }

    ipc::Dispatcher dispatcher;
    fs::path executable;
};

TEST_F(QuitGateTest, FirstRequestAsksSecondQuitsCancelAsksAnew)
{
    // Taken first because asking must leave no audit row; the count is compared again after the
    // request.
    auto before = audit_rows().size();
    EXPECT_EQ(call("quit_request").value(), nullptr);
    EXPECT_EQ(quit_events(), 1u);
    EXPECT_TRUE(platform.exits.empty());
    EXPECT_EQ(audit_rows().size(), before);

    // Without the cancel the next request would be the second one and would quit; with it the page
    // is asked again, so the events go from 1 to 2.
    call("quit_cancel");
    call("quit_request");
    EXPECT_EQ(quit_events(), 2u);
    EXPECT_TRUE(platform.exits.empty());

    call("quit_request");
    EXPECT_EQ(quit_events(), 2u);
    EXPECT_EQ(platform.exits, std::vector<int> { 0 });
    EXPECT_TRUE(app.states->find<QuitGate>()->confirmed);
    // The cancel is still the newest row, so neither the request that asked again nor the one that
    // quit wrote an entry.
    auto rows = audit_rows();
    EXPECT_EQ(rows.back().action, "app.quit.cancel");
    EXPECT_EQ(rows.back().actor, "user:local");
    EXPECT_EQ(rows.back().details, nlohmann::json::object());
}

TEST_F(QuitGateTest, BeforeStartUpRegisteredTheGateEverythingQuits)
{
    // With no QuitGate among the states nobody could answer the question, so the gate lets the
    // close through and sends no event.
    App bare { std::make_shared<ipc::States>(), &platform };
    EXPECT_TRUE(quit_gate_allows(bare));
    RunEvent close { RunEventKind::close_requested, std::nullopt };
    on_run_event(bare, close, {}, executable);
    EXPECT_FALSE(close.prevented);
    EXPECT_TRUE(platform.events.empty());
}

TEST_F(QuitGateTest, ConfirmRecordsTheAnswerAndExitsWithZero)
{
    // The confirmation needs no request before it, and the value of asked goes into the audit
    // details as it came.
    call("quit_confirm", { { "asked", false } });
    EXPECT_EQ(platform.exits, std::vector<int> { 0 });
    auto rows = audit_rows();
    EXPECT_EQ(rows.back().action, "app.quit.confirm");
    EXPECT_EQ(rows.back().outcome, "success");
    EXPECT_EQ(rows.back().details, (nlohmann::json { { "asked", false } }));
}

TEST_F(QuitGateTest, AnswersWithoutAValidAskedAreRefusedBeforeAnyWork)
{
    auto before = audit_rows().size();
    // One set of arguments lacks the key and the other has a string where a boolean belongs; with
    // two commands this makes four refused calls.
    for (auto args : { nlohmann::json::object(), nlohmann::json { { "asked", "yes" } } }) {
        for (auto name : { "quit_confirm", "restart_confirm" }) {
            SCOPED_TRACE(name);
            auto reply = call(name, args);
            EXPECT_EQ(reply.kind(), ipc::Reply::Kind::rejection);
            EXPECT_TRUE(reply.rejection_text().starts_with("invalid args `asked` for command `"));
        }
    }
    EXPECT_TRUE(platform.exits.empty());
    EXPECT_FALSE(app.states->find<QuitGate>()->confirmed);
    EXPECT_EQ(audit_rows().size(), before);
}

TEST_F(QuitGateTest, RestartOutsideAnInstallFolderTakesTheShellsRestart)
{
    auto reply = call("restart_confirm", { { "asked", true } });
    EXPECT_EQ(reply.value(), "relaunch");
    EXPECT_TRUE(platform.restart_on_exit);
    EXPECT_EQ(platform.exits, std::vector<int> { restart_exit_code });
    // The exit code already asks the shell to restart, so the flag stays down and the exit event
    // has nothing left to start.
    EXPECT_FALSE(app.states->find<RelaunchFlag>()->value);
    EXPECT_EQ(audit_rows().back().details,
        (nlohmann::json { { "asked", true }, { "how", "relaunch" }, { "via", "direct" } }));
}

TEST_F(QuitGateTest, RestartFromAnInstallFolderRelaunchesItAtTheExitEvent)
{
    // The program is a script that ends at once, because the exit event below really starts it.
    folder.write("install/bin/quorvane", "#!/bin/sh\nexit 0\n");
    fs::permissions(folder.path() / "install/bin/quorvane", fs::perms(0755));
    folder.write("install/quorvane.install", "");
    auto installed = folder.path() / "install" / "bin" / "quorvane";
    // The executable path is handed over at registration, so the installed path needs a dispatcher
    // of its own.
    ipc::Dispatcher d;
    register_gate_commands(d, app, installed);
    ipc::Call c;
    c.name = "restart_confirm";
    c.args = nlohmann::json { { "asked", true } };
    c.states = app.states;
    auto reply = answer(d, std::move(c));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value(), "relaunch");
    // The code is plain 0, not restart_exit_code: the raised flag carries the wish to relaunch,
    // and a shell restart as well would start the program twice.
    EXPECT_EQ(platform.exits, std::vector<int> { 0 });
    EXPECT_FALSE(platform.restart_on_exit);
    EXPECT_TRUE(app.states->find<RelaunchFlag>()->value);
    EXPECT_EQ(audit_rows().back().details["via"], "launch-services");

    // The exit event takes the flag once and starts the install folder's program.
    RunEvent exit { RunEventKind::exit, std::nullopt };
    // Returning normally matters here, as the shell's restart would end the process and surface as
    // ProcessEnded.
    EXPECT_NO_THROW(on_run_event(app, exit, {}, installed));
    EXPECT_FALSE(app.states->find<RelaunchFlag>()->value);
}

TEST(InstallFolder, BinBesideTheMarkerOnly)
{
    testing_support::TempFolder folder;
    folder.write("inst/quorvane.install", "");
    folder.write("inst/bin/quorvane", "");
    folder.write("plain/bin/quorvane", "");
    folder.write("odd/quorvane.install", "");
    folder.write("odd/libexec/quorvane", "");
    auto root = folder.path();
    EXPECT_EQ(relaunch_bundle_path(root / "inst/bin/quorvane"), root / "inst");
    // Both conditions have to hold: plain has the bin folder but no marker, odd has the marker but
    // its program is in libexec. The last two paths have no bin folder at all.
    EXPECT_EQ(relaunch_bundle_path(root / "plain/bin/quorvane"), std::nullopt);
    EXPECT_EQ(relaunch_bundle_path(root / "odd/libexec/quorvane"), std::nullopt);
    EXPECT_EQ(relaunch_bundle_path(""), std::nullopt);
    EXPECT_EQ(relaunch_bundle_path("/quorvane"), std::nullopt);
}

} // namespace
} // namespace quorvane::host
