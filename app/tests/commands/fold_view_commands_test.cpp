/*
 * Checks what the fold views return: the list, one fold's detail with its members and tasks, and
 * its recent activity, along with how keys and arguments are read and how failures are reported.
 * Folds are made through the app's commands, and some tests then write to the memory database
 * through a connection of their own to reach states quickly. Results are mostly read back through
 * the dispatcher. The detail is also loaded directly, since its key order can be checked only
 * before it becomes plain JSON.
 */
#include "app/tests/commands/fold_command_fixture.h"

#include "memory/fold/model.h"

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
namespace fc = commands::fold_commands;

class FoldViews : public FoldCommandTest { };

// Takes ordered_json because it keeps keys in the order they were added. Plain json sorts them by
// name, which would hide a wrong order.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, _] : object.items())
        keys.push_back(key);
    return keys;
}

TEST_F(FoldViews, ListShowsLiveFoldsNewestFirstAndArchivedOnlyWithAll)
{
    EXPECT_EQ(value("fold_list", json { { "all", false } }), json::array());
    const auto first = create({ "claude" })[0]["fold"];
    const auto second = create({ "codex" })[0]["fold"];
    // Ending a fold archives it, which takes it out of the plain list but leaves it in the one
    // with all.
    ASSERT_TRUE(value("fold_end", json { { "key", first["slug"] } }).is_null());

    const auto live = value("fold_list", json { { "all", false } });
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]["id"], second["id"]);
    const auto all = value("fold_list", json { { "all", true } });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["id"], second["id"]);
    EXPECT_EQ(all[1]["id"], first["id"]);
    EXPECT_EQ(all[1]["status"], "archived");
    EXPECT_TRUE(all[1]["broughtInAt"].is_null());
}

TEST_F(FoldViews, DetailHasTheDocumentedShapeInOrder)
{
    const auto fold = create({ "claude", "codex" }, json { { "lead", "codex" } })[0]["fold"];
    const std::string id = fold["id"];
    {
        // The tasks are added while the fold is still a draft, then the plan is approved and the
        // second task dropped. The member and the note are set by SQL, without a condition on the
        // fold, which works because this database holds just one.
        auto conn = memory();
        const Identity user { "user", "app", repo.string() };
        ASSERT_TRUE(fold::lifecycle::add_user_task(conn, user, id, "First", "", std::nullopt));
        ASSERT_TRUE(fold::lifecycle::add_user_task(conn, user, id, "Second", "why", std::string("claude")));
        ASSERT_TRUE(fold::lifecycle::approve_plan(conn, user, id));
        ASSERT_TRUE(fold::lifecycle::drop_task(conn, user, id, 2));
        ASSERT_TRUE(conn.exec("UPDATE fold_members SET status = 'removed' WHERE member = 'claude'"));
        ASSERT_TRUE(conn.exec("INSERT INTO fold_notes (id, fold_id, task_id, author, kind, body, created_at) "
                              "SELECT 'n1', fold_id, id, 'codex', 'progress', 'half way', updated_at "
                              "FROM fold_tasks WHERE seq = 1"));
    }
    // The blanks around the slug show that a key is trimmed before it is looked up.
    const auto detail = fc::load_detail(memory_db, " " + std::string(fold["slug"]) + " ");
    ASSERT_TRUE(detail) << detail.error().display();
    const auto out = detail->serialize();

    EXPECT_EQ(keys_of(out), (std::vector<std::string> { "fold", "members", "tasks", "wakeLine" }));
    EXPECT_EQ(keys_of(out["fold"]),
        (std::vector<std::string> { "id", "name", "slug", "goal", "repo", "baseBranch", "integrationBranch", "folder",
            "status", "plan", "planUpdatedBy", "approvedAt", "createdBy", "createdAt", "updatedAt", "broughtInAt",
            "broughtInHead", "autopilot", "allowInstalls" }));
    ASSERT_EQ(out["members"].size(), 1u); // the removed member is not listed
    EXPECT_EQ(keys_of(out["members"][0]),
        (std::vector<std::string> { "member", "agent", "role", "worktree", "branch", "status", "lastPane", "lastSeenAt",
            "state", "stateAt", "label" }));
    EXPECT_EQ(out["members"][0]["role"], "lead");
    EXPECT_TRUE(out["members"][0]["lastPane"].is_null());
    EXPECT_TRUE(out["members"][0]["label"].is_null());

    ASSERT_EQ(out["tasks"].size(), 2u);
    EXPECT_EQ(keys_of(out["tasks"][0]),
        (std::vector<std::string> { "id", "seq", "title", "body", "status", "assignee", "owner", "createdBy", "summary",
            "commitSha", "mergedSha", "updatedAt", "notes" }));
    // Compared as text, so the order of a note's keys is checked as well as their values. The time
    // can't be known beforehand and is taken from the answer.
    EXPECT_EQ(out["tasks"][0]["notes"].dump(),
        "[{\"author\":\"codex\",\"kind\":\"progress\",\"body\":\"half way\",\"createdAt\":"
            + out["tasks"][0]["notes"][0]["createdAt"].dump() + "}]");
    EXPECT_TRUE(out["tasks"][0]["owner"].is_null());
    EXPECT_EQ(out["tasks"][1]["status"], "dropped");
    // The task keeps its assignee although claude was removed from the fold and is no longer
    // listed as a member.
    EXPECT_EQ(out["tasks"][1]["assignee"], "claude");
    EXPECT_EQ(out["tasks"][1]["notes"], nlohmann::ordered_json::array());
    EXPECT_EQ(out["wakeLine"], "Quorvane: there is work for you in this fold. Call fold_next.");
    EXPECT_EQ(std::string(out["wakeLine"]).size(), 61u);

    // Through the dispatcher the same values arrive.
    EXPECT_EQ(value("fold_detail", json { { "key", id } }), json(out));
}

TEST_F(FoldViews, KeysResolveByIdSlugOrPrefixAndArchivedFoldsAreReadOnly)
{
    const auto a = create({ "claude" })[0]["fold"];
    const auto b = create({ "codex" })[0]["fold"];
    const std::string id = a["id"];
    // Ids made moments apart share their leading time digits.
    ASSERT_EQ(id.substr(0, 4), std::string(b["id"]).substr(0, 4));

    // Both ids start with these three characters, yet the answer is not-found rather than several
    // matches: a prefix this short isn't tried. With four characters it is, and both folds match.
    const auto not_found = error("fold_detail", json { { "key", id.substr(0, 3) } });
    EXPECT_EQ(not_found, (ipc::CommandError { "not-found", "not found: fold " + id.substr(0, 3) }));
    const auto several = error("fold_detail", json { { "key", id.substr(0, 4) } });
    EXPECT_EQ(several,
        (ipc::CommandError { "invalid-input", "invalid input: '" + id.substr(0, 4) + "' matches several folds" }));
    // Thirty characters go past the part the two ids share, so one fold is left.
    EXPECT_EQ(value("fold_detail", json { { "key", id.substr(0, 30) } })["fold"]["id"], id);

    ASSERT_TRUE(value("fold_end", json { { "key", "  " + std::string(a["slug"]) } }).is_null());
    EXPECT_EQ(value("fold_detail", json { { "key", id } })["fold"]["status"], "archived");
    const auto entries = app_entries();
    // An archived fold can still be read, as just shown, but ending it again is refused, and the
    // unchanged entries show that the refused call added nothing to the app's log.
    EXPECT_EQ(error("fold_end", json { { "key", id } }),
        (ipc::CommandError { "refused", "not allowed: fold " + std::string(a["slug"]) + " is archived" }));
    EXPECT_EQ(app_entries(), entries);
    // The slug was given with two blanks in front. The lookup ignored them, but the audit entry
    // keeps the key as it was passed.
    EXPECT_EQ(app_details("ui.fold.end"), "{\"fold\":\"  " + std::string(a["slug"]) + "\"}");
}

TEST_F(FoldViews, ActivityIsTheNewestSixtyWithoutStateReportsAndWakeUps)
{
    const auto fold = create({ "claude" })[0]["fold"];
    const std::string id = fold["id"];
    {
        auto conn = memory();
        const Identity agent { "claude", "quorvane:s1", repo.string() };
        auto tx = db::begin_immediate(conn);
        ASSERT_TRUE(tx);
        // Of the numbers 0 to 99, 34 are state reports, 33 wake-ups and 33 claims. The last claim
        // is 98, since 98 leaves 2 when divided by 3.
        for (int i = 0; i < 100; ++i) {
            const char* action = i % 3 == 0 ? "fold.member.state" : i % 3 == 1 ? "fold.wake" : "fold.task.claim";
            ASSERT_TRUE(fold::model::audit_fold_event(conn, agent, action, id, json { { "n", i } }));
        }
        // These make the order of filter and limit visible. The newest 60 events are these 30 and
        // numbers 70 to 99, which hold ten claims, so limiting before filtering would return 10
        // items instead of 34.
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(fold::model::audit_fold_event(conn, agent, "fold.member.state", id, json { { "n", 100 + i } }));
        ASSERT_TRUE(tx->commit());
    }
    const auto items = value("fold_activity", json { { "key", id } });
    ASSERT_EQ(items.size(), 34u); // 33 claims and the creation; the state reports after them don't count
    // The time is compared with itself because it can't be known beforehand; the other fields are
    // checked in full.
    EXPECT_EQ(items[0],
        (json { { "ts", items[0]["ts"] }, { "actor", "claude" }, { "action", "fold.task.claim" },
            { "details", { { "n", 98 } } } }));
    EXPECT_EQ(items.back()["action"], "fold.create");
    EXPECT_EQ(items.back()["actor"], "local");
    for (const auto& item : items)
        EXPECT_TRUE(item["action"] != "fold.member.state" && item["action"] != "fold.wake") << item.dump();

    {
        auto conn = memory();
        const Identity agent { "claude", "quorvane:s1", repo.string() };
        auto tx = db::begin_immediate(conn);
        ASSERT_TRUE(tx);
        // These 70 and the 34 from before make 104 events that could be shown, so the limit of 60
        // now cuts the list.
        for (int i = 0; i < 70; ++i)
            ASSERT_TRUE(fold::model::audit_fold_event(conn, agent, "fold.task.progress", id, json::object()));
        ASSERT_TRUE(tx->commit());
    }
    EXPECT_EQ(value("fold_activity", json { { "key", id } }).size(), 60u);
    expect_chains_verify();
}

TEST_F(FoldViews, TaskArgumentTakesOnlyJsonIntegers)
{
    const std::string slug = create({ "claude" })[0]["fold"]["slug"];
    // A float with a whole value, a text and 2^63, one more than a signed 64-bit integer holds.
    // Each is rejected while the arguments are read, before the command runs.
    for (const json& bad : { json(3.0), json("3"), json(9223372036854775808ull) }) {
        SCOPED_TRACE(bad.dump());
        auto reply = call("fold_drop", json { { "key", slug }, { "task", bad } });
        ASSERT_EQ(reply.kind(), ipc::Reply::Kind::rejection);
        EXPECT_TRUE(reply.rejection_text().starts_with("invalid args `task` for command `fold_drop`: "))
            << reply.rejection_text();
    }
    // A negative number is a valid integer, so it gets through to the command, which finds no such
    // task.
    EXPECT_EQ(error("fold_drop", json { { "key", slug }, { "task", -1 } }),
        (ipc::CommandError { "not-found", "not found: task -1" }));
}

TEST_F(FoldViews, FailedAppAppendLeavesTheCommandSuccessful)
{
    const std::string slug = create({ "claude" })[0]["fold"]["slug"];
    {
        // A temporary trigger exists only on the connection that made it, so it has to be made on
        // the app's own. The block ends before the command is called, so the database isn't still
        // held when the command needs it.
        auto db = m_state->lock_db();
        ASSERT_TRUE(db->exec("CREATE TEMP TRIGGER refuse_audit BEFORE INSERT ON main.audit_events "
                             "BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    }
    EXPECT_TRUE(value("fold_end", json { { "key", slug } }).is_null());
    // The fold was archived in the memory database even though the app's own audit entry could not
    // be written.
    EXPECT_EQ(memory_count("SELECT COUNT(*) FROM folds WHERE status = 'archived'"), 1);
    EXPECT_EQ(app_details("ui.fold.end"), "");
}

TEST_F(FoldViews, UnopenableMemoryDatabaseIsTheStoreError)
{
    // SQLite can't open a folder as a database file, so pointing the variable at one makes each
    // attempt to open it fail.
    std::filesystem::create_directories(tmp.path() / "blocked");
    ::setenv("QUORVANE_MEMORY_DB", (tmp.path() / "blocked").c_str(), 1);
    const auto failed = error("fold_list", json { { "all", true } });
    EXPECT_EQ(failed.code, "database");
    EXPECT_TRUE(failed.message.starts_with("database error: ")) << failed.message;
}

} // namespace
} // namespace quorvane::testing_support
