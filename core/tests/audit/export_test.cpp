/*
 * Tests writing the audit log to a file with one JSON object per line. write_file produces the
 * file and a report, and record then logs that result as an entry of its own, so the tests call
 * them in that order. Helpers split the file into lines and load it into a new database, which
 * shows whether the chain can be checked without the original log.
 */
#include "core/audit/export.h"

#include "core/audit/verify.h"
#include "core/canonical.h"
#include "core/files.h"
#include "core/tests/support/app_db.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace quorvane;
using namespace quorvane::audit;
using namespace quorvane::audit::exports;
using quorvane::testing_support::AppDbTest;
using quorvane::testing_support::TempFolder;

// Drops the line feeds and adds no empty last line: "a\nb\n" gives "a" and "b". Expects text that
// is empty or ends with a line feed.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto lf = text.find('\n', start);
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// Loads exported lines into a fresh log and verifies that one: the file alone proves the chain.
VerifyReport reverify(const std::filesystem::path& file)
{
    TempFolder dir;
    auto db = store::sqlite::Connection::open(dir.path() / "import.db").value();
    EXPECT_TRUE(store::migrations::ensure_schema_table(db));
    EXPECT_TRUE(store::migrations::apply_one(db, store::migrations::init()));
    // Inserts the exported sequence numbers and hashes as they stand. Going through append_event
    // would compute new ones and hide a broken chain.
    auto insert
        = db.prepare("INSERT INTO audit_events (seq, id, ts, actor_type, actor_id, actor_version, action, "
                     "target_type, target_id, outcome, workspace_id, session_id, details_json, prev_hash, hash) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)")
              .value();
    // One transaction around the loop spares a commit for each line.
    auto tx = store::sqlite::Transaction::begin(db).value();
    // Turns JSON null into SQL NULL and a string into itself, so absent fields come back as they
    // were stored.
    auto text = [](const nlohmann::json& v) {
        return v.is_null() ? std::optional<std::string>() : std::optional<std::string>(v.get<std::string>());
    };
    for (const auto& line : lines_of(files::read_file(file).value())) {
        auto e = nlohmann::json::parse(line);
        auto actor = e["actor"];
        auto target = e["target"];
        // The values follow the column order of the insert. An unset actor version may be missing
        // from its object, hence the contains test, while the other optional fields are present as
        // null.
        EXPECT_TRUE(insert.bind_all(e["seq"].get<std::int64_t>(), e["id"].get<std::string>(),
            e["ts"].get<std::string>(), actor["type"].get<std::string>(), actor["id"].get<std::string>(),
            actor.contains("version") ? text(actor["version"]) : std::nullopt, e["action"].get<std::string>(),
            target.is_null() ? std::nullopt : text(target["type"]),
            target.is_null() ? std::nullopt : text(target["id"]), e["outcome"].get<std::string>(),
            text(e["workspaceId"]), text(e["sessionId"]), canonical::to_json(e["details"]),
            e["prevHash"].get<std::string>(), e["hash"].get<std::string>()));
        EXPECT_TRUE(insert.run());
        // SQLite refuses new bindings on a statement that has run and not been reset.
        EXPECT_TRUE(insert.reset());
    }
    EXPECT_TRUE(tx.commit());
    return verify(db).value();
}

// The log of the base class already holds one entry when a test starts, so counts and sequence
// numbers are one higher than the number of appended events suggests.
class AuditExport : public AppDbTest {
protected:
    std::filesystem::path out(const char* name) const { return m_out.path() / name; }
    // Files other than the chosen ones: a temporary file left behind would show here.
    std::size_t entries_in_out() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_out.path()), {}));
    }
    std::int64_t export_entries(const std::string& where)
    {
        return count("SELECT COUNT(*) FROM audit_events WHERE action = 'data.audit.export' AND " + where);
    }
    void tamper(const std::string& sql)
    {
        // The trigger blocks updates of stored events, so it has to go first. IF EXISTS lets a
        // test call this more than once.
        exec("DROP TRIGGER IF EXISTS audit_events_no_update");
        exec(sql);
    }
    // A folder apart from the database's, so its files do not disturb entries_in_out.
    TempFolder m_out;
};

// At 04:30 UTC it is still 7 March five hours west, so a name built from local time there would
// fail.
TEST(AuditExportName, DefaultNameCarriesTheUtcDate)
{
    EXPECT_EQ(default_file_name("2026-03-08T04:30:00.000Z"), "quorvane-activity-2026-03-08.jsonl");
}

TEST_F(AuditExport, EmptyLogWritesAnEmptyFile)
{
    // Uses its own database, since the fixture's log is not empty.
    TempFolder dir;
    auto db = store::sqlite::Connection::open(dir.path() / "empty.db").value();
    ASSERT_TRUE(store::migrations::ensure_schema_table(db));
    ASSERT_TRUE(store::migrations::apply_one(db, store::migrations::init()));
    auto report = write_file(db, out("a.jsonl"));
    ASSERT_TRUE(report) << report.error().display();
    EXPECT_EQ(to_json(*report).dump(), R"({"count":0,"intact":true,"firstBrokenSeq":null,"fileName":"a.jsonl"})");
    EXPECT_EQ(files::read_file(out("a.jsonl")), Result<std::string>(""));
    record(db, report);
    auto entries = recent(db, 1).value();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].action, "data.audit.export");
    EXPECT_EQ(entries[0].outcome, Outcome::success);
    // The entry keeps the count and the verdict but not the file name.
    EXPECT_EQ(entries[0].details.dump(), R"({"count":0,"intact":true})");
}

TEST_F(AuditExport, IntactLogReverifiesFromTheFileAlone)
{
    // Enough lines to pass the write buffer more than once.
    for (int i = 0; i < 400; ++i)
        append("ui.test.event", { { "n", i }, { "text", "caf\xC3\xA9" } });
    auto report = write_file(m_db, out("all.jsonl"));
    ASSERT_TRUE(report);
    // 400 appended events and the one already there make 401.
    EXPECT_EQ(*report, (ExportReport { 401, true, std::nullopt, "all.jsonl" }));
    auto text = files::read_file(out("all.jsonl")).value();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    auto lines = lines_of(text);
    ASSERT_EQ(lines.size(), 401u);
    // rfind from position 0 is a starts-with test. The file puts seq first, unlike the sorted
    // member order of the hashed text.
    EXPECT_EQ(lines.front().rfind(R"({"seq":1,"id":")", 0), 0u) << lines.front();
    // The last event has n = 399, and its accented letter is written as UTF-8, not as an escape.
    EXPECT_NE(lines.back().find(R"("details":{"n":399,"text":"café"},"prevHash":")"), std::string::npos);
    auto again = reverify(out("all.jsonl"));
    EXPECT_TRUE(again.intact);
    EXPECT_EQ(again.total, 401u);
    EXPECT_EQ(entries_in_out(), 1u);
}

TEST_F(AuditExport, TamperedLogIsWrittenWholeAndReportedBroken)
{
    for (int i = 0; i < 8; ++i)
        append("ui.test.event", { { "n", i } });
    // The appended events have sequence numbers 2 to 9, so number 5 held n = 3. Its stored hash no
    // longer fits, which makes 5 the first broken one of 9.
    tamper(R"(UPDATE audit_events SET details_json = '{"n":42}' WHERE seq = 5)");
    auto report = write_file(m_db, out("broken.jsonl"));
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (ExportReport { 9, false, 5, "broken.jsonl" }));
    EXPECT_EQ(lines_of(files::read_file(out("broken.jsonl")).value()).size(), 9u);
    auto from_file = reverify(out("broken.jsonl"));
    EXPECT_FALSE(from_file.intact);
    EXPECT_EQ(from_file.first_broken_seq, 5);

    record(m_db, report);
    // A broken chain is logged with outcome error even though the file was written.
    EXPECT_EQ(export_entries(R"(outcome = 'error' AND details_json = '{"count":9,"intact":false}')"), 1);
    auto second = write_file(m_db, out("second.jsonl"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->count, 10u) << "the export's own entry shows up in the next export only";
}

TEST_F(AuditExport, FailureLeavesTheChosenFileAndNoTemporaryFile)
{
    auto chosen = out("keep.jsonl");
    m_out.write("keep.jsonl", "old contents\n");
    // The schema's check on outcome would refuse "maybe", so constraint checks are switched off
    // first.
    tamper("PRAGMA ignore_check_constraints = ON");
    tamper("UPDATE audit_events SET outcome = 'maybe' WHERE seq = 1");
    auto report = write_file(m_db, chosen);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error().display(), "invalid input: event 1: bad outcome");
    // The old contents must survive whole, and the folder count of 1 rules out a leftover
    // temporary file.
    EXPECT_EQ(files::read_file(chosen), Result<std::string>("old contents\n"));
    EXPECT_EQ(entries_in_out(), 1u);
    record(m_db, report);
    // A failed export logs the error code, not its message.
    EXPECT_EQ(export_entries(R"(outcome = 'error' AND details_json = '{"error":"invalid-input"}')"), 1);
}

TEST_F(AuditExport, PathsThatCannotBeWritten)
{
    // ".." names a folder, so it is refused like the bare root below.
    auto no_name = write_file(m_db, m_out.path() / "..");
    ASSERT_FALSE(no_name);
    EXPECT_EQ(no_name.error().display(), "invalid input: the export path has no file name");
    EXPECT_FALSE(write_file(m_db, "/"));

    // The missing folder is not created; the final count of 0 confirms it.
    auto missing_folder = write_file(m_db, m_out.path() / "gone" / "x.jsonl");
    ASSERT_FALSE(missing_folder);
    EXPECT_EQ(missing_folder.error().code(), "io");
    record(m_db, missing_folder);
    EXPECT_EQ(export_entries(R"(details_json = '{"error":"io"}')"), 1);
    EXPECT_EQ(entries_in_out(), 0u);
}

} // namespace
