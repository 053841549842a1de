/*
 * Runs setup on a temporary folder and looks at what it leaves behind: the private data folder,
 * the database, the installed memory tool, the registered states and the audit entries. A text
 * returned by setup means that the start was stopped, nullopt that it went well. Several tests
 * start twice on the same options, changing the database in between, to show what a later start
 * finds and does. The order of the audit actions serves as the record of which steps ran.
 */
#include "app/host/setup.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/commands/terminal_commands.h"
#include "app/host/memory_tool.h"
#include "app/host/quit_gate.h"
#include "app/state.h"
#include "app/tests/host/fake_platform.h"
#include "app/updater/status.h"
#include "core/audit/event.h"
#include "core/store/database.h"
#include "core/store/sessions.h"
#include "session/registry.h"
#include "core/tests/support/temp_folder.h"

namespace quorvane::host {
namespace {

namespace fs = std::filesystem;

class Setup : public ::testing::Test {
protected:
    Setup()
    {
        options.data_dir = folder.path() / "share" / "dev.quorvane.app";
        // The memory tool is installed below this home, so the tests leave the real home folder of
        // the user alone.
        options.home = folder.path() / "home";
        options.executable = folder.path() / "build" / "bin" / "quorvane";
        options.memory_source = folder.write("build/bin/quorvane-memory", "tool");
        options.version = "0.1.5";
        options.updater_schedule = std::nullopt;
    }

    App fresh_app() { return App { std::make_shared<ipc::States>(), &platform }; }

    std::vector<std::string> actions()
    {
        auto db = store::database::open(options.data_dir / "quorvane.db");
        EXPECT_TRUE(db);
        std::vector<std::string> out;
        auto stmt = db->prepare("SELECT action FROM audit_events ORDER BY seq");
        // The loop ends at the last row and also on a failed prepare or step, so an error shows up
        // as a list that is too short.
        while (stmt && stmt->step().value_or(false))
            out.push_back(stmt->column_text(0).value_or(""));
        return out;
    }

    testing_support::TempFolder folder;
    testing::FakePlatform platform;
    SetupOptions options;
};

TEST_F(Setup, FirstStartCreatesAPrivateFolderTheDatabaseAndRegistersTheStates)
{
    App app = fresh_app();
    EXPECT_EQ(setup(app, options), std::nullopt);
    struct stat st { };
    ASSERT_EQ(::stat(options.data_dir.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must be exactly those of
    // the owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(options.data_dir / "quorvane.db"));
    // The order is part of the check: the schema comes first, since the start entry needs its
    // table.
    EXPECT_EQ(actions(), (std::vector<std::string> { "app.migrate", "app.start", "memory.tools.install" }));
    EXPECT_TRUE(fs::exists(options.home / ".local/bin/quorvane-memory"));

    auto state = app.states->find<app::AppState>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->data_dir(), options.data_dir);
    EXPECT_EQ(state->version(), "0.1.5");
    auto news = app.states->find<MemoryToolsNews>();
    ASSERT_TRUE(news);
    EXPECT_EQ(news->get(), (MemoryToolsOutcome { MemoryToolsState::installed, {} }));
    EXPECT_TRUE(app.states->find<QuitGate>());
    EXPECT_TRUE(app.states->find<RelaunchFlag>());
    auto updater_state = app.states->find<updater::UpdaterState>();
    ASSERT_TRUE(updater_state);
    EXPECT_EQ(updater::to_json(updater_state->current()).dump(), R"({"state":"idle"})");
}

TEST_F(Setup, APreMadeOpenFolderBecomesPrivateAndEveryFileIsTheUsers)
{
    fs::create_directories(options.data_dir);
    // Set explicitly, because the mode that create_directories gives depends on the umask of the
    // run.
    ASSERT_EQ(::chmod(options.data_dir.c_str(), 0755), 0);
    App app = fresh_app();
    ASSERT_EQ(setup(app, options), std::nullopt);
    auto state = app.states->find<app::AppState>();
    ASSERT_TRUE(state);
    {
        // The inner scope lets go of the lock on settings and database before the files are
        // examined.
        auto held = state->lock_settings_and_db();
        ASSERT_TRUE(held.settings->set(*held.db, "terminal.fontSize", 14, audit::Actor::user()));
    }

    auto mode_of = [](const fs::path& path) {
        struct stat st { };
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode_of(options.data_dir), 0700u);
    // SQLite keeps the -wal and -shm files while a connection is open and normally removes them
    // with the last one, so app must stay alive through these checks.
    for (const char* name : { "quorvane.db", "quorvane.db-wal", "quorvane.db-shm", "settings.jsonc" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mode_of(options.data_dir / name), 0600u);
    }
    // Nothing else the start leaves in the folder is open to others beyond what the private
    // folder already shuts out.
    for (const auto& entry : fs::recursive_directory_iterator(options.data_dir)) {
        SCOPED_TRACE(entry.path().string());
        // Looks at the write bit for others alone: 0644 & 002 is 0 and passes, while 0666 & 002 is
        // 2 and fails.
        EXPECT_EQ(mode_of(entry.path()) & 002, 0u);
    }
}

TEST_F(Setup, SecondStartMigratesNothingAndKeepsCurrentToolOutOfTheNews)
{
    {
        // This app is destroyed at the end of the scope, before the second start opens the same
        // folder.
        App first = fresh_app();
        ASSERT_EQ(setup(first, options), std::nullopt);
    }
    App second = fresh_app();
    EXPECT_EQ(setup(second, options), std::nullopt);
    EXPECT_EQ(
        actions(), (std::vector<std::string> { "app.migrate", "app.start", "memory.tools.install", "app.start" }));
    // The tool from the first start is still current, so there is no outcome to tell the user;
    // after an install the news would hold one.
    EXPECT_EQ(second.states->find<MemoryToolsNews>()->get(), std::nullopt);
}

TEST_F(Setup, AFileWhereTheDataFolderShouldBeStopsTheStart)
{
    // A plain file takes the path of the data folder, so creating the folder fails with the
    // system's text for an existing file.
    folder.write("share/dev.quorvane.app", "in the way");
    App app = fresh_app();
    auto error = setup(app, options);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "invalid input: cannot create data dir: File exists");
    // The start stopped before any AppState was registered.
    EXPECT_FALSE(app.states->find<app::AppState>());
}

TEST_F(Setup, ADatabaseOfANewerBuildStopsTheStartWithoutAStartEntry)
{
    {
        App first = fresh_app();
        ASSERT_EQ(setup(first, options), std::nullopt);
    }
    {
        auto db = store::database::open(options.data_dir / "quorvane.db");
        ASSERT_TRUE(db);
        // A row with a version above those this build knows makes the database look as if a newer
        // build had migrated it.
        ASSERT_TRUE(db->exec("INSERT INTO schema_migrations (version, name, applied_at) "
                             "VALUES (99, 'future', '2030-01-01T00:00:00.000Z')"));
    }
    App app = fresh_app();
    auto error = setup(app, options);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("migration"), std::string::npos) << *error;
    // The newest entry is still the last one of the first start, so the refused start wrote none.
    EXPECT_EQ(actions().back(), "memory.tools.install");
}

} // namespace
} // namespace quorvane::host

namespace quorvane::host {
namespace {

TEST_F(Setup, SessionsAKilledRunLeftOpenAreEndedOldestFirst)
{
    {
        App first = fresh_app();
        ASSERT_EQ(setup(first, options), std::nullopt);
    }
    {
        auto db = store::database::open(options.data_dir / "quorvane.db");
        ASSERT_TRUE(db);
        // Rows started here without an end look like sessions whose process was killed.
        for (auto id : { "s-old", "s-new", "s-deleted" })
            ASSERT_TRUE(store::sessions::start_session(*db, id, "/bin/bash", "/tmp", false));
        // Backdating gives s-old a clearly earlier start; the three rows could otherwise share one
        // timestamp and leave the order open.
        ASSERT_TRUE(db->exec("UPDATE sessions SET started_at = '2020-01-01T00:00:00.000Z' "
                             "WHERE id = 's-old'"));
        // A deleted session gets no session.end entry, which is why two of the three ids are
        // expected below.
        ASSERT_TRUE(db->exec("UPDATE sessions SET status = 'deleted' WHERE id = 's-deleted'"));
    }
    App app = fresh_app();
    ASSERT_EQ(setup(app, options), std::nullopt);
    auto db = store::database::open(options.data_dir / "quorvane.db");
    ASSERT_TRUE(db);
    auto stmt = db->prepare("SELECT target_id, details_json FROM audit_events "
                            "WHERE action = 'session.end' ORDER BY seq");
    ASSERT_TRUE(stmt);
    std::vector<std::string> ended;
    while (stmt->step().value_or(false)) {
        ended.push_back(stmt->column_text(0).value_or(""));
        // The key must be present with an explicit null; details without exitCode would not
        // compare equal.
        EXPECT_EQ(
            nlohmann::json::parse(stmt->column_text(1).value_or("")), (nlohmann::json { { "exitCode", nullptr } }));
    }
    EXPECT_EQ(ended, (std::vector<std::string> { "s-old", "s-new" }));
    EXPECT_TRUE(app.states->find<session::SessionRegistry>());
    EXPECT_TRUE(app.states->find<commands::terminal_commands::ReattachRegistry>());
}

} // namespace
} // namespace quorvane::host
