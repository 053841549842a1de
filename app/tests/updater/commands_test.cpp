/*
 * Calls the updater's commands by name through a dispatcher and checks the JSON they answer along
 * with their side effects: the pending record in the data folder, the audit rows and the platform
 * events. The fixture registers the same UpdaterState it keeps a pointer to, so a test can set a
 * status directly and see a command answer it.
 */
#include "app/updater/commands.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "app/ipc/dispatcher.h"
#include "app/tests/host/host_fixture.h"
#include "app/updater/files.h"

namespace quorvane::updater {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class UpdateCommands : public host::testing::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        register_state();
        app.states->manage<UpdaterState>(updater);
        // The fixture owns the platform, so this shared pointer gets a deleter that does nothing.
        app.states->manage<host::Platform>(std::shared_ptr<host::Platform>(&platform, [](host::Platform*) {}));
        register_commands(dispatcher);
    }

    // Turns the callback into a return value: the responder stores the reply under the lock, and
    // the predicate also catches one that came before the wait began. After 60 seconds without a
    // reply the test is marked failed and null comes back.
    json call(const std::string& name)
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<ipc::Reply> reply;
        dispatcher.invoke_handler({ name, json::object(), app.states, nullptr, ipc::Responder(name, [&](ipc::Reply r) {
                                       std::lock_guard lock(mutex);
                                       reply = std::move(r);
                                       changed.notify_all();
                                   }) });
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return reply.has_value(); }));
        return reply ? reply->value() : json();
    }

    int healthy_entries()
    {
        int n = 0;
        for (auto& row : audit_rows())
            n += row.action == "app.update.healthy";
        return n;
    }

    std::shared_ptr<UpdaterState> updater = std::make_shared<UpdaterState>();
    ipc::Dispatcher dispatcher;
};

TEST_F(UpdateCommands, MarkHealthyWithoutARecordAnswersTheStatusAndAuditsNothing)
{
    EXPECT_EQ(call("update_mark_healthy"), (json { { "state", "idle" } }));
    EXPECT_EQ(healthy_entries(), 0);
}

TEST_F(UpdateCommands, MarkHealthyBeforeTheRestartKeepsTheRecord)
{
    // The record names 0.2.0, which still awaits its restart, so it has to outlive this call.
    ASSERT_TRUE(write_pending(data_dir, { "0.1.5", "0.2.0", std::nullopt, 0, "notes" }));
    updater->replace(status::Installed { "0.2.0" });
    EXPECT_EQ(call("update_mark_healthy"), (json { { "state", "installed" }, { "version", "0.2.0" } }));
    EXPECT_TRUE(read_pending(data_dir));
    EXPECT_EQ(healthy_entries(), 0);
}

TEST_F(UpdateCommands, MarkHealthyOnTheNewVersionConfirmsItOnce)
{
    ASSERT_TRUE(write_pending(data_dir, { "0.1.4", "0.1.5", data_dir / "rollback" / "q", 1, std::nullopt }));
    const json updated = { { "state", "updated" }, { "from", "0.1.4" }, { "to", "0.1.5" }, { "notes", nullptr } };
    EXPECT_EQ(call("update_mark_healthy"), updated);
    EXPECT_FALSE(fs::exists(data_dir / pending_file));
    ASSERT_EQ(healthy_entries(), 1);
    EXPECT_EQ(audit_rows().back().actor, "system:quorvane");
    EXPECT_EQ(audit_rows().back().details, (json { { "from", "0.1.4" }, { "to", "0.1.5" } }));
    // Compared as text, which also pins the key order; the JSON comparisons ignore it.
    EXPECT_EQ(platform.events.back().second, R"({"state":"updated","from":"0.1.4","to":"0.1.5","notes":null})");

    // The record is gone by now, so the repeat answers the same status and adds no second audit
    // row.
    EXPECT_EQ(call("update_mark_healthy"), updated);
    EXPECT_EQ(healthy_entries(), 1);
    EXPECT_EQ(call("update_status"), updated);
}

TEST_F(UpdateCommands, CheckNowAnswersNullWhenTheCheckFails)
{
    ::setenv("QUORVANE_UPDATE_BASE_URL", "http://127.0.0.1:9", 1);
    // Nothing normally listens on this loopback port, so the check fails without leaving the
    // machine; the reason travels in the event, not the answer.
    EXPECT_EQ(call("update_check_now"), nullptr);
    ::unsetenv("QUORVANE_UPDATE_BASE_URL");
    EXPECT_EQ(json::parse(platform.events.back().second)["stage"], "check");
}

} // namespace
} // namespace quorvane::updater
