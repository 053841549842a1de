/*
 * Tests memory entries from input to storage: checking fields, reading JSON arguments, then
 * writing, changing, listing, searching and grouping rows. The checks and the JSON reading need no
 * database and are plain tests, while the others use a fixture with a fresh database file and
 * three identities, two sharing /work/a and one in /work/b. The identity passed to a call decides
 * which workspace it works in and whom the audit names. Reads are audited as well as writes, so
 * assertions on audit_events depend on which calls ran before them and in what order.
 */
#include "memory/entries.h"

#include "memory/db.h"

#include "core/tests/support/temp_folder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvane::entries {
namespace {

using nlohmann::json;
using store::sqlite::Connection;

// Each test gets its own folder and database, so row counts and seq numbers start afresh.
class Entries : public ::testing::Test {
protected:
    // A name before :: is looked up only among namespaces and types, so db:: means the namespace
    // although the member has the same name.
    Entries() : db(db::open_memory_db(tmp.path() / "memory.db").value()) { }

    // Writes one entry and returns it as stored, after trimming and tag clean-up. `who` is a
    // pointer because a default argument cannot refer to the member codex; null stands for codex.
    MemoryEntry add(std::string body, std::string title = {}, std::vector<std::string> tags = {}, bool pinned = false,
        const Identity* who = nullptr)
    {
        NewEntry entry;
        entry.body = std::move(body);
        entry.title = std::move(title);
        entry.tags = std::move(tags);
        entry.pinned = pinned;
        auto written = write(db, who ? *who : codex, entry);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failure
        // the caller gets an empty entry.
        EXPECT_TRUE(written) << written.error().display();
        return written.value_or(MemoryEntry {});
    }

    // Gives `action details` for each entry after the first. Seq 1 is the app.migrate entry
    // written when the fixture opened the file, so the test's first audited call is at seq 2.
    std::vector<std::string> audit_actions()
    {
        auto st
            = db.prepare("SELECT action || ' ' || details_json FROM audit_events WHERE seq > 1 ORDER BY seq").value();
        std::vector<std::string> out;
        while (st.step().value())
            out.push_back(st.column_text(0).value());
        return out;
    }

    // Bodies stand in for whole entries in comparisons, since ids and times differ from run to
    // run.
    static std::vector<std::string> bodies(const std::vector<MemoryEntry>& list)
    {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.body);
        return out;
    }

    // Must stay above db: members are built in the order they are declared, and the connection
    // needs the folder. They are destroyed in reverse, so the file is closed before its folder
    // object goes.
    testing_support::TempFolder tmp;
    Connection db;
    // codex and claude share a workspace but differ in agent and pane; stranger is used to show
    // what must not cross into another workspace.
    Identity codex { "codex", "quorvane:s1", "/work/a" };
    Identity claude { "claude", "tty:pts/3", "/work/a" };
    Identity stranger { "gemini", "pid:9", "/work/b" };
};

TEST(EntryValidation, KindsTitlesBodiesAndTags)
{
    // Kinds are trimmed and put in lower case before the lookup, and a missing or blank one
    // becomes note. The error quotes the cleaned form: ` IDEA ` is reported as 'idea'.
    EXPECT_EQ(check_kind(" Decision ").value(), "decision");
    EXPECT_EQ(check_kind(std::nullopt).value(), "note");
    EXPECT_EQ(check_kind("  ").value(), "note");
    EXPECT_EQ(check_kind(" IDEA ").error().display(),
        "invalid input: unknown kind 'idea', expected one of note, decision, todo, handoff, fact, question");

    std::string title200;
    for (int i = 0; i < 200; ++i)
        title200 += "\xd0\xb6"; // a two-byte letter
    // 200 letters of two bytes are 400 bytes and still pass, so titles are measured in characters.
    // The body limit further down is in bytes.
    EXPECT_EQ(check_title(title200).value(), title200);
    EXPECT_EQ(check_title(title200 + "x").error().display(), "invalid input: title is longer than 200 characters");
    EXPECT_EQ(check_title("   ").value(), "");

    EXPECT_EQ(check_body("\n\n body \n").value(), "body");
    // Trimming comes before measuring: 16386 bytes go in, 16384 remain and pass.
    EXPECT_TRUE(check_body(" " + std::string(16384, 'b') + "\n"));
    EXPECT_EQ(check_body(std::string(16385, 'b')).error().display(), "invalid input: body is longer than 16384 bytes");
    EXPECT_EQ(check_body(" \t").error().display(), "invalid input: body is empty");

    // Outer spaces and leading # signs go, letters become small and an inner space becomes a
    // hyphen, so ` ##Foo Bar ` gives foo-bar. Tags left empty, such as `#`, are dropped, and the
    // second build is a duplicate.
    EXPECT_EQ(normalize_tags({ "#Build", "build", " ##Foo Bar ", "", "#" }).value(),
        (std::vector<std::string> { "build", "foo-bar" }));
    // Each space turns into its own hyphen; runs are not joined.
    EXPECT_EQ(normalize_tags({ "a  b" }).value(), (std::vector<std::string> { "a--b" }));
    // Eleven tags, but A becomes a and is a duplicate, so ten remain and pass. Once k takes its
    // place there are eleven different ones, which is too many.
    std::vector<std::string> eleven { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "A" };
    EXPECT_EQ(normalize_tags(eleven).value().size(), 10u);
    eleven.back() = "k";
    EXPECT_EQ(normalize_tags(eleven).error().display(), "invalid input: more than 10 tags");
    EXPECT_EQ(normalize_tags({ "a", std::string(33, 'x') }).error().display(),
        "invalid input: tag '" + std::string(33, 'x') + "' is longer than 32 characters");
    // The limit is met at the first tag past it: what follows is not read, so a request of
    // thousands of tags costs no more than eleven.
    eleven.push_back(std::string(33, 'x'));
    EXPECT_EQ(normalize_tags(eleven).error().display(), "invalid input: more than 10 tags");
}

// Fixes the exact error texts, and which fields take null: kind and title do, while pinned, tags
// and body do not. Unknown fields are ignored.
TEST(EntryArguments, ReadLikeTheJsonReader)
{
    struct Case {
        json args;
        std::string error; // empty: accepted
    };
    // In these braces, a list whose items are all pairs starting with a string becomes a JSON
    // object; other lists become arrays. So `{ "a", 2.5 }` is an array, and `{ { "a", 1 } }` is a
    // map.
    std::vector<Case> const writes {
        { { { "body", "x" }, { "kind", nullptr }, { "title", nullptr } }, "" },
        { { { "body", "x" }, { "extra", 1 } }, "" },
        { { { "body", "x" }, { "pinned", nullptr } }, "invalid input: invalid type: null, expected a boolean" },
        { { { "body", "x" }, { "tags", nullptr } }, "invalid input: invalid type: null, expected a sequence" },
        { { { "body", nullptr } }, "invalid input: invalid type: null, expected a string" },
        { { { "body", "x" }, { "tags", { "a", 2.5 } } },
            "invalid input: invalid type: floating point `2.5`, expected a string" },
        { { { "body", "x" }, { "pinned", "yes" } }, "invalid input: invalid type: string \"yes\", expected a boolean" },
        { { { "body", true } }, "invalid input: invalid type: boolean `true`, expected a string" },
        { { { "body", { { "a", 1 } } } }, "invalid input: invalid type: map, expected a string" },
        { { { "body", { 1 } } }, "invalid input: invalid type: sequence, expected a string" },
        { json::object(), "invalid input: missing field `body`" },
        { nullptr, "invalid input: invalid type: null, expected struct NewEntry" },
        { -4, "invalid input: invalid type: integer `-4`, expected struct NewEntry" },
        { json::array({ "todo", "t", "the body" }), "" },
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.args.dump());
        auto entry = NewEntry::deserialize(c.args);
        // On the error path the ternary puts "accepted" in place of the message when the arguments
        // were taken, so error() is not called on a good result.
        if (c.error.empty())
            EXPECT_TRUE(entry) << entry.error().display();
        else
            EXPECT_EQ(entry ? std::string("accepted") : entry.error().display(), c.error);
    }
    // An array is read by position, here kind, title, body. Moving a field in that order would
    // change the meaning of such calls without an error.
    auto positional = NewEntry::deserialize(json::array({ "todo", "t", "the body" })).value();
    EXPECT_EQ(positional.kind, "todo");
    EXPECT_EQ(positional.body, "the body");

    // In a patch, null tags mean the same as no tags given, unlike in a new entry. A pinned of
    // false has to stay apart from one not given, since it asks for a change.
    auto patch = EntryPatch::deserialize({ { "id", "x" }, { "tags", nullptr }, { "pinned", false } }).value();
    EXPECT_FALSE(patch.tags);
    EXPECT_EQ(patch.pinned, false);
    EXPECT_EQ(EntryPatch::deserialize("s").error().display(),
        "invalid input: invalid type: string \"s\", expected struct EntryPatch");
}

TEST_F(Entries, WriteUpdateForgetRestoreAreAuditedInTheirWorkspace)
{
    MemoryEntry const entry = add("  body  ", "T", { "#X" });
    EXPECT_EQ(entry.body, "body");
    // These 16 characters cover the first key and the quote that opens its value, enough to fix
    // the camel case name and its place at the front.
    EXPECT_EQ(entry.to_json().dump().substr(0, 16), R"({"authorAgent":")");

    // Other workspaces cannot see or touch it, and the errors do not say it exists.
    EXPECT_EQ(get_in_workspace(db, entry.id, stranger.workspace).error().display(), "not found: memory " + entry.id);
    EXPECT_EQ(update(db, stranger, entry.id, {}).error().display(), "not found: memory " + entry.id);
    EXPECT_EQ(forget(db, stranger, entry.id).error().display(), "not found: memory " + entry.id);

    // A patch with no fields is still an update: updated_by moves to claude, author_agent stays
    // codex, and the audit entry has an empty field list.
    EntryPatch empty;
    auto touched = update(db, claude, entry.id, empty).value();
    EXPECT_EQ(touched.updated_by, "claude@tty:pts/3");
    EXPECT_EQ(touched.author_agent, "codex");

    ASSERT_TRUE(forget(db, claude, entry.id));
    // A forgotten entry gives the same error as one that never existed, so forgetting twice is not
    // silently accepted.
    EXPECT_EQ(forget(db, claude, entry.id).error().display(), "not found: memory " + entry.id);
    // The stranger is refused although the entry really is forgotten: restore checks the workspace
    // too.
    EXPECT_EQ(restore(db, stranger, entry.id).error().display(), "not found: forgotten memory " + entry.id);
    auto restored = restore(db, codex, entry.id).value();
    EXPECT_EQ(restored.updated_by, "codex@quorvane:s1");
    EXPECT_EQ(restored.created_at, entry.created_at);
    // Restoring has to clear both columns. The table holds one row, so no WHERE is needed.
    auto stamps = db.prepare("SELECT deleted_at IS NULL AND deleted_by IS NULL FROM memory_entries").value();
    ASSERT_TRUE(stamps.step().value());
    EXPECT_EQ(stamps.column_int64(0).value(), 1);

    // Exactly four entries, one for each call that succeeded; the refused calls above left none.
    // The 4 bytes are those of the trimmed `body`, not of the 8 characters passed in.
    EXPECT_THAT(audit_actions(),
        ::testing::ElementsAre(R"(agent.memory.write {"bytes":4,"kind":"note","tags":["x"],"workspace":"/work/a"})",
            R"(agent.memory.update {"fields":[],"workspace":"/work/a"})",
            R"(data.softdelete {"table":"memory_entries","workspace":"/work/a"})",
            R"(data.restore {"table":"memory_entries","workspace":"/work/a"})"));
    auto actor
        = db.prepare("SELECT actor_type, actor_id, session_id, target_type, target_id FROM audit_events WHERE seq = 2")
              .value();
    // Seq 2 is the write, so the actor is its author and the session is the author's pane.
    ASSERT_TRUE(actor.step().value());
    EXPECT_EQ(actor.column_text(0).value() + " " + actor.column_text(1).value() + " " + actor.column_text(2).value()
            + " " + actor.column_text(3).value() + " " + actor.column_text(4).value(),
        "agent codex quorvane:s1 memory " + entry.id);
}

TEST_F(Entries, ACommandLineUserAuditsAsTheLocalUser)
{
    // The agent name `user` is what makes the difference: the audit gets actor type user with the
    // id local, where other names give type agent and the name itself.
    Identity user { "user", "tty:pts/1", "/work/a" };
    add("from the shell", {}, {}, false, &user);
    auto actor = db.prepare("SELECT actor_type, actor_id FROM audit_events WHERE seq = 2").value();
    ASSERT_TRUE(actor.step().value());
    EXPECT_EQ(actor.column_text(0).value() + ":" + actor.column_text(1).value(), "user:local");
}

TEST_F(Entries, UnreadableTagsReadAsNone)
{
    MemoryEntry const entry = add("b", {}, { "a" });
    // One item that is not a string spoils the whole list: x is not kept. The read still succeeds,
    // so a damaged column does not hide the entry.
    ASSERT_TRUE(db.exec("UPDATE memory_entries SET tags_json = '[1, \"x\"]'"));
    EXPECT_TRUE(get(db, entry.id).value().tags.empty());
    ASSERT_TRUE(db.exec("UPDATE memory_entries SET tags_json = 'nope'"));
    EXPECT_TRUE(get(db, entry.id).value().tags.empty());
}

TEST_F(Entries, ListingAppliesLimitsAndFilters)
{
    // i from 0 to 24 gives 12 odd and 13 even entries. With the pinned one, which has no tag,
    // codex has 26 in this workspace.
    for (int i = 0; i < 25; ++i)
        add("n" + std::to_string(i), {}, { i % 2 ? "odd" : "even_1%" });
    add("pinned one", {}, {}, true);
    add("other workspace", {}, {}, false, &stranger);

    struct Case {
        json args;
        std::size_t count;
    };
    // The default limit is 20, and a negative or fractional limit falls back to it, while 0 is
    // raised to 1. An empty kind means no filter, but an unknown one such as idea matches nothing.
    // Tags match whole and literally: `even_1_` and `even` find nothing, so _ and % do not act as
    // LIKE wildcards.
    for (const auto& c :
        std::vector<Case> { { json::object(), 20 }, { { { "limit", 0 } }, 1 }, { { { "limit", 500 } }, 26 },
            { { { "limit", -3 } }, 20 }, { { { "limit", 2.5 } }, 20 }, { { { "kind", "" } }, 20 },
            { { { "kind", "Note" }, { "limit", 100 } }, 26 }, { { { "kind", "idea" } }, 0 },
            { { { "tag", "#ODD" }, { "limit", 100 } }, 12 }, { { { "tag", "even_1%" }, { "limit", 100 } }, 13 },
            { { { "tag", "even_1_" } }, 0 }, { { { "tag", "even" } }, 0 }, { { { "pinnedOnly", true } }, 1 },
            { { { "author", "CODEX" }, { "limit", 100 } }, 26 }, { { { "author", "claude" } }, 0 } }) {
        SCOPED_TRACE(c.args.dump());
        EXPECT_EQ(list(db, codex, parse_filter(c.args)).value().size(), c.count);
    }
    // Pinned entries come first, then the newest: n24 was the last of the numbered ones written.
    auto const first = list(db, codex, parse_filter(json { { "limit", 2 } })).value();
    EXPECT_THAT(bodies(first), ::testing::ElementsAre("pinned one", "n24"));
}

// Whatever the filter, a list reads the workspace's entries in the order of an index instead of
// sorting them.
TEST_F(Entries, ListingReadsItsOrderFromAnIndex)
{
    for (const auto& args : { json::object(), json { { "kind", "todo" } }, json { { "pinnedOnly", true } },
             json { { "tag", "build" }, { "author", "codex" } } }) {
        SCOPED_TRACE(args.dump());
        // Takes the condition and order from the code under test, so the plan is that of the real
        // filter. The workspace /w holds no rows, which does not matter, as the statement is only
        // explained.
        auto [where, values] = where_clause("/w", parse_filter(args));
        auto plan = db.prepare(fmt::format("EXPLAIN QUERY PLAN SELECT id FROM memory_entries WHERE {} {} LIMIT 20",
                                   where, list_order))
                        .value();
        // SQLite numbers its parameters from 1, the vector from 0.
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(plan.bind(static_cast<int>(i + 1), values[i]));
        std::string steps;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail. SQLite names a TEMP B-TREE there
        // when it has to sort the rows itself.
        while (plan.step().value())
            steps += plan.column_text(3).value() + "\n";
        EXPECT_THAT(steps, ::testing::HasSubstr("USING INDEX memory_entries_list"));
        EXPECT_THAT(steps, ::testing::Not(::testing::HasSubstr("TEMP B-TREE")));
    }
}

TEST_F(Entries, SearchScoresTitleOverTagsOverBody)
{
    add("a word in the body", "unrelated");
    add("nothing here", "Word in the title");
    add("plain", "plain", { "word-tag" });
    add("older body word pinned", {}, {}, true);
    add("two, tags", "x", { "alpha", "beta" });
    // The two words are equal once case is folded, so they count as one term, as the audit entry
    // below shows. `two, tags` contains no such word and is left out.
    auto found = search(db, codex, "WORD word", ListFilter {}).value();
    EXPECT_THAT(
        bodies(found), ::testing::ElementsAre("nothing here", "plain", "older body word pinned", "a word in the body"));

    // A comma inside tags_json makes a candidate that scores nothing.
    EXPECT_TRUE(search(db, codex, "\",\"", ListFilter {}).value().empty());
    // A blank query is a list, audited as one.
    EXPECT_EQ(search(db, codex, "  \t", ListFilter {}).value().size(), 5u);
    auto const actions = audit_actions();
    // Counted from the end: the blank query, the comma query, then the WORD search.
    EXPECT_EQ(actions[actions.size() - 3],
        R"(agent.memory.read {"op":"search","results":4,"terms":1,"workspace":"/work/a"})");
    EXPECT_EQ(actions.back(), R"(agent.memory.read {"op":"list","results":5,"workspace":"/work/a"})");

    std::string twenty;
    // Twenty different words, of which only 12 are used, so a long query cannot make the search
    // grow without limit. The audit reports the number used.
    for (int i = 0; i < 20; ++i)
        twenty += "w" + std::to_string(i) + " ";
    search(db, codex, twenty, ListFilter {}).value();
    EXPECT_EQ(
        audit_actions().back(), R"(agent.memory.read {"op":"search","results":0,"terms":12,"workspace":"/work/a"})");
}

// Covers what folding ASCII letters alone would miss, in the title, the body and the tags.
TEST_F(Entries, SearchFoldsCaseBeyondAscii)
{
    add("Ärger mit der Straße", "Über den Umzug");
    add("Проблема с базой", "Сборка падает", { "дефект" });
    add("Ο διακομιστής σταμάτησε", "ΣΦΑΛΜΑ δικτύου");
    add("sign \u212a", "plain ascii");

    struct Case {
        std::string query;
        std::vector<std::string> bodies;
    };
    // ß folds to ss, so STRASSE and straße find the same entry. The final ς and the inner σ fold
    // to one letter, which lets the query in capitals match. The Kelvin sign U+212A folds to a
    // plain k.
    for (const auto& c : std::vector<Case> {
             { "ärger", { "Ärger mit der Straße" } },
             { "ÄRGER", { "Ärger mit der Straße" } },
             { "über", { "Ärger mit der Straße" } },
             { "STRASSE", { "Ärger mit der Straße" } },
             { "straße", { "Ärger mit der Straße" } },
             { "сборка", { "Проблема с базой" } },
             { "БАЗОЙ", { "Проблема с базой" } },
             { "ДЕФЕКТ", { "Проблема с базой" } },
             { "σφαλμα", { "Ο διακομιστής σταμάτησε" } },
             { "ΔΙΑΚΟΜΙΣΤΉΣ", { "Ο διακομιστής σταμάτησε" } },
             { "k", { "sign \u212a" } },
         }) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(bodies(search(db, codex, c.query, ListFilter {}).value()), c.bodies);
    }

    // Ranking is unchanged: a title match outranks a tag match, which outranks a body match.
    add("нет", "заметка ΣΦΆΛΜΑ");
    add("нет", "другое", { "σφάλμα" });
    add("и здесь σφάλμα", "третье");
    // Folding keeps accents: the earlier title ΣΦΑΛΜΑ, written without one, is not among the
    // results.
    auto const ranked = search(db, codex, "Σφάλμα", ListFilter {}).value();
    std::vector<std::string> titles;
    for (const auto& e : ranked)
        titles.push_back(e.title);
    EXPECT_THAT(titles, ::testing::ElementsAre("заметка ΣΦΆΛΜΑ", "другое", "третье"));
}

TEST_F(Entries, PeersGroupByAgentAndPane)
{
    Identity claude_elsewhere { "claude", "tty:pts/9", "/work/a" };
    add("1", {}, {}, false, &claude);
    add("2", {}, {}, false, &codex);
    add("3", {}, {}, false, &claude_elsewhere);
    auto forgotten = add("4", {}, {}, false, &codex);
    // Forgotten entries must not count. Otherwise codex would show 2 entries and, with the newest
    // row, come first.
    ASSERT_TRUE(forget(db, codex, forgotten.id));
    add("5", {}, {}, false, &stranger);
    // Gives all rows the same time, so the order below rests on the tie rule alone.
    ASSERT_TRUE(db.exec("UPDATE memory_entries SET updated_at = '2030-01-01T00:00:00.000Z'"));

    auto const rows = peers(db, codex).value();
    // Four entries of /work/a are left as three groups, because the two claude panes count apart.
    // The stranger's entry belongs to another workspace and is absent.
    ASSERT_EQ(rows.size(), 3u);
    // Equal times: the group with the newest row first.
    EXPECT_EQ(rows.dump(),
        R"([{"agent":"claude","entries":1,"lastWrite":"2030-01-01T00:00:00.000Z","pane":"tty:pts/9"},{"agent":"codex","entries":1,"lastWrite":"2030-01-01T00:00:00.000Z","pane":"quorvane:s1"},{"agent":"claude","entries":1,"lastWrite":"2030-01-01T00:00:00.000Z","pane":"tty:pts/3"}])");
    EXPECT_EQ(audit_actions().back(), R"(agent.memory.read {"op":"peers","results":3,"workspace":"/work/a"})");
}

TEST_F(Entries, AReadFailsWhenItsAuditCannotBeWritten)
{
    add("x");
    testing_support::TempFolder other;
    auto blocker = Connection::open(tmp.path() / "memory.db").value();
    // Takes the write lock from a second connection. In WAL mode reading goes on regardless, so
    // the list query can run and the audit insert is what gets stuck.
    ASSERT_TRUE(blocker.exec("BEGIN IMMEDIATE"));
    // Shortens the wait for the lock to 10 ms, so the test fails the insert quickly.
    ASSERT_TRUE(db.set_busy_timeout(10));
    auto listed = list(db, codex, ListFilter {});
    // The rows could be read, yet the call returns an error: entries are not handed out without a
    // record of the read.
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().code(), "database");
    ASSERT_TRUE(blocker.exec("ROLLBACK"));
}

} // namespace
} // namespace quorvane::entries
