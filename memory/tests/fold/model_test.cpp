/*
 * Exercises fold lookup, listing, membership, notes and input checks, and then the Markdown copy
 * written for a fold. The database tests plant or alter rows with raw SQL, which lets them pick
 * ids, timestamps and statuses freely, and call the model functions on the same connection. Later
 * steps build on rows from earlier ones, so the order of inserts and updates inside a test
 * matters. The input checks need no database, and the mirror test works on real files in the
 * temporary folder.
 */
#include "memory/fold/model.h"

#include "memory/fold/mirror.h"
#include "memory/tests/fold/fold_fixture.h"

#include <sys/stat.h>

namespace quorvane::fold::model {
namespace {

using test::FoldFixture;

class FoldModel : public FoldFixture {
public:
    // A failed ASSERT here returns from this helper only, and the calling test carries on. The one
    // created_at value also fills updated_at, because ?4 is bound to both columns.
    void insert_fold(
        const std::string& id, const std::string& slug, const std::string& created_at = "2026-01-01T00:00:00.000Z")
    {
        auto st = conn.prepare(
            "INSERT INTO folds (id, slug, goal, repo, base_branch, integration_branch, folder, "
            "created_by, created_at, updated_at) VALUES (?1, ?2, 'g', '/r', 'main', 'i', ?3, 'user', ?4, ?4)");
        ASSERT_TRUE(st);
        ASSERT_TRUE(st->bind_all(id, slug, (tmp.path() / id).string(), created_at));
        ASSERT_TRUE(st->run());
    }
};

TEST_F(FoldModel, ResolvesByIdSlugOrLiteralPrefix)
{
    insert_fold("abcd1111", "first");
    // This slug begins with the first fold's whole id, so looking up abcd1111 has to prefer the
    // exact id and must not call the two ambiguous.
    insert_fold("abce2222", "abcd1111x", "2026-01-02T00:00:00.000Z");
    // The id contains both LIKE wildcards, which lets the lookup of a_c% below show that a prefix
    // is matched literally.
    insert_fold("a_c%3333", "odd", "2026-01-03T00:00:00.000Z");

    EXPECT_EQ(resolve_fold(conn, " abcd1111 ")->slug, "first");
    EXPECT_EQ(resolve_fold(conn, "abcd1111x")->id, "abce2222");
    EXPECT_EQ(resolve_fold(conn, "\tabce")->id, "abce2222");
    EXPECT_EQ(resolve_fold(conn, "ABCE")->id, "abce2222"); // LIKE ignores ASCII case
    EXPECT_EQ(resolve_fold(conn, "a_c%")->id, "a_c%3333");
    // Both abcd1111 and abce2222 start with abc, yet the answer is not-found and not an ambiguity:
    // three characters are too few for a prefix, while the four of abce are enough.
    EXPECT_FOLD_ERROR(resolve_fold(conn, "abc"), "not-found", "fold abc");
    EXPECT_FOLD_ERROR(resolve_fold(conn, "____"), "not-found", "fold ____"); // no wildcards
    EXPECT_FOLD_ERROR(resolve_fold(conn, "a%%%"), "not-found", "fold a%%%");
    // Now abcd is a prefix of two ids, abcd1111 and abcd9999. The error quotes the trimmed text,
    // without the trailing space of the input.
    insert_fold("abcd9999", "third", "2026-01-04T00:00:00.000Z");
    EXPECT_FOLD_ERROR(resolve_fold(conn, "abcd "), "invalid-input", "'abcd' matches several folds");

    // Archiving hides nothing from resolve_fold. Only load_live_fold refuses the fold, and its
    // message names the slug even though the caller gave an id prefix.
    ASSERT_TRUE(conn.exec("UPDATE folds SET status = 'archived' WHERE id = 'abce2222'"));
    EXPECT_TRUE(resolve_fold(conn, "abce"));
    EXPECT_FOLD_ERROR(load_live_fold(conn, "abce"), "refused", "fold abcd1111x is archived");

    std::vector<std::string> ids;
    const auto live = *list_folds(conn, false);
    for (const auto& f : live)
        ids.push_back(f.id);
    // Newest first: created on 4, 3 and 1 January. The archived fold of 2 January appears only
    // when the flag is true.
    EXPECT_EQ(ids, (std::vector<std::string> { "abcd9999", "a_c%3333", "abcd1111" }));
    EXPECT_EQ(list_folds(conn, true)->size(), 4u);
}

TEST_F(FoldModel, MembersTasksAndNotes)
{
    insert_fold("f1", "one");
    // All three rows share one created_at, and zed is neither first inserted nor first in the
    // alphabet, so only its lead role can put it at the front of the list.
    for (const auto* m : { "alpha", "zed", "mid" }) {
        ASSERT_TRUE(conn.exec(
            std::string("INSERT INTO fold_members (fold_id, member, agent, role, worktree, branch, created_at) "
                        "VALUES ('f1', '")
            + m + "', 'a', '" + (std::string(m) == "zed" ? "lead" : "member") + "', 'w', 'b', 't')"));
    }
    ASSERT_TRUE(conn.exec("UPDATE fold_members SET status = 'removed' WHERE member = 'mid'"));
    std::vector<std::string> names;
    const auto members = *active_members(conn, "f1");
    for (const auto& m : members)
        names.push_back(m.member);
    EXPECT_EQ(names, (std::vector<std::string> { "zed", "alpha" }));
    // A removed member keeps its row but is reported just like a name that was never there. Names
    // are also compared with case, unlike id prefixes.
    EXPECT_FOLD_ERROR(find_member(conn, "f1", "mid"), "not-found", "member mid");
    EXPECT_FOLD_ERROR(find_member(conn, "f1", "Alpha"), "not-found", "member Alpha");
    EXPECT_FOLD_ERROR(task_by_seq(conn, "f1", 7), "not-found", "task 7");

    ASSERT_TRUE(conn.exec("INSERT INTO fold_tasks (id, fold_id, seq, title, created_by, created_at, updated_at) "
                          "VALUES ('t1', 'f1', 1, 'T', 'user', 'x', 'x')"));
    for (const auto* body : { "first", "second", "third" })
        ASSERT_TRUE(add_note(conn, "f1", "t1", "alpha", "progress", body));
    // Equal timestamps take the clock out of the ordering, so the notes must still come back in
    // the order they were added.
    ASSERT_TRUE(conn.exec("UPDATE fold_notes SET created_at = '2026-01-01T00:00:00.000Z'"));
    const auto notes = *task_notes(conn, "t1");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[2].body, "third");
    EXPECT_FALSE(add_note(conn, "f1", "t1", "alpha", "chatter", "x")); // the schema refuses the kind
    // Touching a fold that does not exist changes no row and still counts as success.
    ASSERT_TRUE(touch_fold(conn, "no such fold"));
}

TEST(FoldChecks, TextMemberNameAndAutopilotRules)
{
    // The limit applies after trimming and counts bytes: nine bytes shrink to five and fit. Each
    // accented letter takes two bytes in UTF-8, so two fit in 4 but three need 6 and fail a limit
    // of 5.
    EXPECT_EQ(*check_text("goal", "  hello  ", 5), "hello");
    EXPECT_EQ(*check_text("goal", "\u00e9\u00e9", 4), "\u00e9\u00e9");
    EXPECT_EQ(check_text("goal", "\u00e9\u00e9\u00e9", 5).error().text, "goal is longer than 5 bytes");
    // U+3000, the wide space, is trimmed as well, so text made only of spaces like it is empty.
    EXPECT_EQ(check_text("plan", " \u3000 ", 5).error().text, "plan is empty");

    // The longest name here has 24 letters, the most allowed; the same run with a y added has 25
    // and is refused below.
    for (const auto* good : { "claude-2", "a", "abcdefghijklmnopqrstuvwx", "user2" })
        EXPECT_TRUE(check_member_name(good)) << good;
    // The words integration, user and local are well formed but reserved. They get the same
    // message as malformed names, and a leading space is not trimmed away.
    for (const auto* bad : { "2claude", "Claude", "claude_2", "", "abcdefghijklmnopqrstuvwxy", "integration", "user",
             "local", " claude" }) {
        SCOPED_TRACE(bad);
        const auto e = check_member_name(bad);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().text,
            std::string("member name '") + bad
                + "' must be lowercase letters, digits or hyphens, starting with a letter");
    }
    EXPECT_EQ(*parse_autopilot(" full "), Autopilot::full);
    EXPECT_EQ(parse_autopilot("Full").error().text, "autopilot must be one of ask, hands-off or full (not \"Full\")");
    EXPECT_EQ(parse_autopilot("").error().text, "autopilot must be one of ask, hands-off or full (not \"\")");
    EXPECT_EQ(parse_autopilot("a\"b").error().text, "autopilot must be one of ask, hands-off or full (not \"a\\\"b\")");
}

using FoldMirror = FoldFixture;

TEST_F(FoldMirror, WritesEveryTaskKeepsStaleFilesAndRefusesALinkedTasksFolder)
{
    const auto fold = create({ "claude" });
    // The titles become file names through their slugs, after the task number padded to three
    // digits. A title with no usable character, such as !!!, falls back to fold, giving
    // 002-fold.md.
    open_tasks(fold, { "Fix login (again)", "!!!" });
    ASSERT_TRUE(lifecycle::drop_task(conn, user, fold.id, 2));
    const std::filesystem::path folder(fold.folder);
    const auto tasks = folder / "tasks";
    write(tasks / "099-stale.md", "by hand");
    ASSERT_TRUE(mirror::write_mirror(conn, fold.slug));
    EXPECT_TRUE(std::filesystem::exists(tasks / "001-fix-login-again.md"));
    EXPECT_NE(read(tasks / "002-fold.md").find("- Status: dropped\n"), std::string::npos);
    EXPECT_EQ(read(tasks / "099-stale.md"), "by hand");
    for (const auto& entry : std::filesystem::directory_iterator(tasks)) {
        if (entry.path().filename() == "099-stale.md")
            continue;
        struct stat st { };
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        // The mask 0222 covers the write bits of owner, group and others, so generated files must
        // be read-only for all three. The hand-written stale file is skipped above.
        EXPECT_EQ(st.st_mode & 0222, 0u) << entry.path();
    }

    // A link planted in place of the tasks folder is refused, its target left alone.
    const auto elsewhere = tmp.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::remove_all(tasks);
    std::filesystem::create_directory_symlink(elsewhere, tasks);
    auto written = mirror::write_mirror(conn, fold.id);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "io");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    // Through refresh the failure is one line on standard error and the operation goes on.
    testing::internal::CaptureStderr();
    mirror::refresh_mirror(conn, fold.id);
    const auto err = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, so this tests for a prefix; what follows
    // it is left open.
    EXPECT_EQ(err.rfind("quorvane-memory: could not update the fold's Markdown copy: io error: ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
    // The link is still in place here, so the task is added although the mirror cannot be written.
    EXPECT_TRUE(lifecycle::add_user_task(conn, user, fold.id, "Still works", "", std::nullopt));
}

} // namespace
} // namespace quorvane::fold::model
