/*
 * Exercises the settings store against real files and a real database in a temporary folder.
 * Settings::load reads a commented JSON file and turns problems into issues rather than failing. A
 * call to set or reset validates the value, records the change as an audit event and writes the
 * file, and the tests make each of these steps fail in turn to show that file, audit log and
 * values in memory change together or not at all. Other tests cover files that do not parse, whose
 * text is kept beside the new file while the last good values stay in force. The closing test
 * covers strip_jsonc, the text pass that removes comments and trailing commas.
 */
#include "core/settings/settings.h"

#include "core/store/database.h"
#include "core/store/migrations.h"
#include "core/tests/support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace quorvane;
using namespace quorvane::settings;
using nlohmann::json;
using quorvane::testing_support::TempFolder;

// Spelled out here rather than taken from the program, so a change to the text at the top of saved
// files shows up as a failing test.
constexpr std::string_view header
    = "// Quorvane settings. Edit here or in Settings; changes made here apply on next launch.\n"
      "// Unknown or invalid entries are ignored and reported in Settings.\n";

// Binary mode returns the bytes exactly as stored. A file that is missing or cannot be opened
// reads as an empty string, so tests that care about absence ask std::filesystem::exists instead.
std::string read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content of the file. The stream is a temporary that closes at the end of the
// statement, so the text is on disk before a following load. A failed write is not reported, and
// the parent folder must already exist.
void write(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own folder with a migrated database in it, so saved files and audit entries
// do not leak from one test into another.
class SettingsStore : public testing::Test {
protected:
    void SetUp() override
    {
        auto db = store::database::open_app_database(m_dir.path());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // unopened connection.
        ASSERT_TRUE(db) << db.error().display();
        m_db = std::move(*db);
    }

    std::filesystem::path file() const { return m_dir / "settings.jsonc"; }

    // Puts the text in place of the current settings file and loads it as a program start would.
    // Calling it twice in one test imitates two starts in the same folder, where the second can
    // still fall back on values the first one loaded.
    Settings load_text(std::string_view text)
    {
        write(file(), text);
        return Settings::load(file());
    }

    // The "settings.change" entries, as {target, details}.
    std::vector<json> changes()
    {
        // Entries are ordered by seq, oldest first, so the index in the result is the order in
        // which the changes were made. Every call queries again, so earlier results do not pick up
        // later changes.
        std::vector<json> out;
        auto st = m_db.prepare(
            "SELECT target_id, details_json FROM audit_events WHERE action = 'settings.change' ORDER BY seq");
        EXPECT_TRUE(st);
        while (*st->step())
            out.push_back({ { "key", *st->column_text(0) }, { "details", json::parse(*st->column_text(1)) } });
        return out;
    }

    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection goes before the folder object its database lives in.
    TempFolder m_dir;
    store::sqlite::Connection m_db;
};

TEST_F(SettingsStore, NoFileGivesDefaultsAndTheFirstChangeWritesIt)
{
    // Neither folder "a" nor "b" exists yet. Loading treats that as a plain first start without
    // issues, and the first save has to create both.
    auto nested = m_dir / "a" / "b" / "settings.jsonc";
    Settings settings = Settings::load(nested);
    SettingsSnapshot snapshot = settings.snapshot();
    EXPECT_EQ(snapshot.values.size(), 29u);
    EXPECT_TRUE(snapshot.modified.empty());
    EXPECT_TRUE(snapshot.issues.empty());
    EXPECT_EQ(settings.get("terminal.fontSize"), json(13));
    EXPECT_EQ(settings.get("nope"), std::nullopt);

    ASSERT_TRUE(settings.set(m_db, "terminal.fontSize", 14, audit::Actor::user()));
    // Only the changed key is written. The other settings stay out of the file and continue to
    // come from the defaults.
    EXPECT_EQ(read(nested), std::string(header) + "{\n  \"terminal.fontSize\": 14\n}\n");
    EXPECT_EQ(settings.get("terminal.fontSize"), json(14));
    EXPECT_EQ(settings.snapshot().modified, std::vector<std::string> { "terminal.fontSize" });
    // Saving goes through a temporary file beside the target, which must be gone once the save has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "a" / "b" / "settings.jsonc.tmp"));
}

TEST_F(SettingsStore, ChangeBackAndSameValueAudits)
{
    Settings settings = Settings::load(file());
    ASSERT_TRUE(settings.set(m_db, "terminal.fontSize", 14, audit::Actor::user()));
    // 13.0 is normalised to 13, which is the default, so the key is dropped and the file becomes
    // an empty object instead of storing the default.
    ASSERT_TRUE(settings.set(m_db, "terminal.fontSize", 13.0, audit::Actor::user()));
    EXPECT_EQ(read(file()), std::string(header) + "{}\n");
    // With the file gone, a save that should not happen would be visible, because it would create
    // the file again.
    std::filesystem::remove(file());
    ASSERT_TRUE(settings.set(m_db, "terminal.fontSize", 13, audit::Actor::user()));
    EXPECT_FALSE(std::filesystem::exists(file())) << "no change: nothing saved";

    // Three calls, two entries: 13 to 14 and 14 back to 13. The third call asked for the value
    // already in force and must leave no trace in the log.
    auto entries = changes();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (json { { "key", "terminal.fontSize" }, { "details", { { "from", 13 }, { "to", 14 } } } }));
    EXPECT_EQ(entries[1]["details"], (json { { "from", 14 }, { "to", 13 } }));

    auto st
        = m_db.prepare("SELECT actor_type, actor_id, target_type FROM audit_events WHERE action = 'settings.change'");
    ASSERT_TRUE(st && *st->step());
    EXPECT_EQ(*st->column_text(0), "user");
    EXPECT_EQ(*st->column_text(1), "local");
    EXPECT_EQ(*st->column_text(2), "setting");
}

TEST_F(SettingsStore, FractionalSettingIsStoredAsFloatingPoint)
{
    Settings settings = Settings::load(file());
    // The caller passes an integer, but the validator's normalised 1.0 is what must reach memory,
    // the file and the audit entry.
    ASSERT_TRUE(settings.set(m_db, "terminal.lineHeight", 1, audit::Actor::user()));
    EXPECT_TRUE(settings.get("terminal.lineHeight")->is_number_float());
    EXPECT_EQ(read(file()), std::string(header) + "{\n  \"terminal.lineHeight\": 1.0\n}\n");
    // 1.0 again is no change, although nlohmann would call 1 and 1.0 equal anyway.
    ASSERT_TRUE(settings.set(m_db, "terminal.lineHeight", 1.0, audit::Actor::user()));
    EXPECT_EQ(changes().size(), 1u);
    EXPECT_EQ(changes()[0]["details"]["to"], json(1.0));
    // The comparison with 1.0 above would also hold for an integer 1, so the number's type has to
    // be checked separately.
    EXPECT_TRUE(changes()[0]["details"]["to"].is_number_float());
}

TEST_F(SettingsStore, LoadsJsoncAndReportsIssuesInKeyOrder)
{
    // Comment marks appear both as real comments and inside strings, where they are part of the
    // value: the font name must keep its "//". Trailing commas occur in a list, in a nested object
    // and in the outer object.
    Settings settings = load_text(R"(// my settings
{
  /* block
     comment */ "terminal.fontFamily": "http://example.com//font", // trailing
  "terminal.fontSize": 40,
  "foo": 1,
  "terminal.scrollback": 2000,
  "terminal.scrollback": 3000,
  "terminal.cursorStyle": "a // b /* c */",
  "keyboard.bindings": {"tab.new": ["Ctrl+T",],},
}
)");
    // Sorted by key, not by place in the file, where fontSize comes before foo and cursorStyle
    // comes last. Each bad entry is reported by itself and falls back to its default, while the
    // good entries around it still load.
    EXPECT_EQ(settings.issues(),
        (std::vector<SettingIssue> {
            { "foo", "invalid input: unknown setting 'foo'" },
            { "terminal.cursorStyle", "invalid input: terminal.cursorStyle: must be one of bar, block, underline" },
            { "terminal.fontSize", "invalid input: terminal.fontSize: must be between 8 and 32" },
        }));
    EXPECT_EQ(settings.get("terminal.fontFamily"), json("http://example.com//font"));
    EXPECT_EQ(settings.get("terminal.scrollback"), json(3000)) << "the last of duplicate keys counts";
    EXPECT_EQ(settings.get("terminal.fontSize"), json(13));
    EXPECT_EQ(settings.get("keyboard.bindings"), (json { { "tab.new", { "Ctrl+T" } } }));
}

TEST_F(SettingsStore, WholeFileProblemsGiveOneIssueWithTheEmptyKey)
{
    struct Case {
        std::string text;
        std::string message_start;
    };
    // Strings containing a NUL are built with an explicit length, because construction from the
    // literal alone would stop at the NUL. In the first of them the object takes up 25 bytes, so
    // the NUL is at column 26. The later ones show that a NUL is also found inside a comment and
    // inside a string, with lines counted from one.
    const Case cases[] = {
        { "[1, 2]", "the file must contain a JSON object" },
        { "{\"a\": }", "could not parse the file: [json.exception.parse_error.101] parse error at line 1, column 7" },
        { "", "could not parse the file: " },
        { "{\"terminal.fontFamily\": \"\xff\"}", "could not read the file: stream did not contain valid UTF-8" },
        // The JSON reader stops at a NUL: without the check the first object would load alone.
        { std::string("{\"terminal.fontSize\": 14}\0junk", 30),
            "could not parse the file: NUL byte at line 1, column 26" },
        { std::string("// a\0 comment\n{}", 17), "could not parse the file: NUL byte at line 1, column 5" },
        { std::string("{\n  \"terminal.fontFamily\": \"a\0b\"}", 34),
            "could not parse the file: NUL byte at line 2, column 28" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings = load_text(c.text);
        ASSERT_EQ(settings.issues().size(), 1u);
        EXPECT_EQ(settings.issues()[0].key, "");
        EXPECT_TRUE(settings.issues()[0].message.starts_with(c.message_start)) << settings.issues()[0].message;
        // No earlier file in this folder has loaded, so there are no last good values to fall back
        // on and nothing is stored at all.
        EXPECT_TRUE(settings.values().empty());
    }
    // The file has to go first, since a folder cannot be created under a name that is taken.
    // Opening a folder is a read problem, not a parse problem, and the message carries the
    // system's own error text and number.
    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    Settings folder = Settings::load(file());
    ASSERT_EQ(folder.issues().size(), 1u);
    EXPECT_EQ(folder.issues()[0].message, "could not read the file: Is a directory (os error 21)");
}

TEST_F(SettingsStore, FirstSaveOverAFileThatDidNotLoadKeepsItsTextBesideIt)
{
    // The comma after 15 is missing, so the whole file fails to parse and even its valid first
    // entry is not used.
    const std::string typo = "// my fonts\n{\n  \"terminal.fontSize\": 15\n  \"appearance.theme\": \"paper\"\n}\n";
    Settings settings = load_text(typo);
    ASSERT_EQ(settings.issues().size(), 1u);
    const auto kept = m_dir / "settings.jsonc.broken";

    ASSERT_TRUE(settings.set(m_db, "terminal.fontSize", 14, audit::Actor::user()));
    EXPECT_EQ(read(kept), typo);
    // The issue about the failed load stays after the save and gains the place of the copy, so the
    // user can find the lost text.
    EXPECT_NE(settings.issues()[0].message.find("(its text was kept in " + kept.string() + ")"), std::string::npos)
        << settings.issues()[0].message;
    // The new file holds only the changed key: 15 came from a file that never loaded and is not
    // carried over.
    EXPECT_EQ(read(file()), file_text(json { { "terminal.fontSize", 14 } }));

    // Only the first save: the copy is not replaced by the program's own file.
    ASSERT_TRUE(settings.set(m_db, "terminal.fontSize", 16, audit::Actor::user()));
    EXPECT_EQ(read(kept), typo);

    // A file that loaded is never copied.
    std::filesystem::remove(kept);
    Settings good = Settings::load(file());
    ASSERT_TRUE(good.set(m_db, "terminal.fontSize", 17, audit::Actor::user()));
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST_F(SettingsStore, AFileThatDoesNotLoadLeavesTheLastGoodValuesInForceUntouchedUntilAChange)
{
    // This successful load is what makes 15 the last good value. Without it the broken file below
    // would lead to the default 13.
    Settings good = load_text("{\"terminal.fontSize\": 15}\n");
    EXPECT_EQ(good.get("terminal.fontSize"), json(15));

    const std::string typo = "{\n  \"terminal.fontSize\": 16\n  \"appearance.theme\": \"paper\"\n}\n";
    Settings broken = load_text(typo);
    ASSERT_EQ(broken.issues().size(), 1u);
    EXPECT_NE(broken.issues()[0].message.find("line 3"), std::string::npos) << broken.issues()[0].message;
    EXPECT_EQ(broken.get("terminal.fontSize"), json(15)) << "the last good value, not the default";
    // Nothing from the broken text is applied, not even the entry that would be readable by
    // itself, so the theme is still the default.
    EXPECT_EQ(broken.get("appearance.theme"), json("mosaic"));
    // Loading once more makes sure that a failed load did not overwrite or use up the last good
    // values.
    Settings again = Settings::load(file());
    EXPECT_EQ(again.get("terminal.fontSize"), json(15)) << "a second start still has them";
    EXPECT_EQ(read(file()), typo);

    ASSERT_TRUE(again.set(m_db, "appearance.theme", "ember", audit::Actor::user()));
    EXPECT_EQ(read(m_dir / "settings.jsonc.broken"), typo);
    // The save writes the last good values together with the change: fontSize is 15 from the
    // earlier file, not 16 from the broken one.
    EXPECT_EQ(read(file()), file_text(json { { "appearance.theme", "ember" }, { "terminal.fontSize", 15 } }));
}

TEST_F(SettingsStore, AFileThatCannotBeKeptIsNotReplaced)
{
    const std::string typo = "{ \"terminal.fontSize\": 15 \"x\": 1 }";
    Settings settings = load_text(typo);
    // A folder holding an entry occupies the name of the copy. It can be neither overwritten by a
    // file nor cleared by a simple remove, so keeping the old text must fail.
    std::filesystem::create_directory(m_dir / "settings.jsonc.broken");
    write(m_dir / "settings.jsonc.broken" / "in-the-way", "x");
    auto refused = settings.set(m_db, "terminal.fontSize", 14, audit::Actor::user());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().text.starts_with("could not save settings: ")) << refused.error().text;
    // Losing the user's text would be worse than refusing the change, so the file, the value in
    // memory and the audit log all stay as they were.
    EXPECT_EQ(read(file()), typo);
    EXPECT_EQ(settings.get("terminal.fontSize"), json(13));
    EXPECT_TRUE(changes().empty());
}

TEST_F(SettingsStore, StoredDefaultIsKeptButNotModifiedAndIssuesClearOnChange)
{
    // Three kinds of stored entry: 13 equals the default and so does not count as modified, 10 is
    // below the allowed minimum of 1000 and becomes an issue, and "beta" is a true change.
    Settings settings = load_text(R"({"terminal.fontSize": 13, "terminal.scrollback": 10, "updates.channel": "beta"})");
    EXPECT_EQ(settings.snapshot().modified, std::vector<std::string> { "updates.channel" });
    ASSERT_EQ(settings.issues().size(), 1u);

    // Setting the issue's key to its current effective value changes nothing, issue included.
    ASSERT_TRUE(settings.set(m_db, "terminal.scrollback", 10000, audit::Actor::user()));
    EXPECT_EQ(settings.issues().size(), 1u);
    ASSERT_TRUE(settings.set(m_db, "terminal.scrollback", 20000, audit::Actor::user()));
    EXPECT_TRUE(settings.issues().empty());
    // The stored 13 survives a save caused by another key. Only setting a key back to its default,
    // or resetting it, takes it out of the file.
    EXPECT_EQ(read(file()),
        std::string(header)
            + "{\n  \"terminal.fontSize\": 13,\n  \"terminal.scrollback\": 20000,\n  \"updates.channel\": "
              "\"beta\"\n}\n");
}

TEST_F(SettingsStore, SavedFileListsKeysInByteOrderAndSnapshotSerialises)
{
    Settings settings = Settings::load(file());
    // The keys are set in an order unlike the expected one, so the file can only match if the
    // writer sorts them. "appearance.theme" comes before "appearance.themeMode" because it is a
    // prefix of it.
    ASSERT_TRUE(settings.set(m_db, "appearance.themeMode", "dark", audit::Actor::user()));
    ASSERT_TRUE(settings.set(m_db, "appearance.theme", "ember", audit::Actor::user()));
    ASSERT_TRUE(settings.set(m_db, "app.confirmQuit", "never", audit::Actor::user()));
    ASSERT_TRUE(settings.set(m_db, "keyboard.bindings",
        json { { "tab.new", { "Ctrl+T", "F2" } }, { "a", json::array() } }, audit::Actor::user()));
    EXPECT_EQ(read(file()), std::string(header) + R"({
  "app.confirmQuit": "never",
  "appearance.theme": "ember",
  "appearance.themeMode": "dark",
  "keyboard.bindings": {
    "a": [],
    "tab.new": [
      "Ctrl+T",
      "F2"
    ]
  }
}
)");
    // What was written must load again without issues and give equal stored values, so the header
    // and layout have to be readable by the program's own loader.
    Settings reread = Settings::load(file());
    EXPECT_TRUE(reread.issues().empty());
    EXPECT_EQ(reread.values(), settings.values());

    std::string text = settings.snapshot().serialize();
    EXPECT_TRUE(text.starts_with(R"({"values":{"app.confirmQuit":"never","appearance.theme":"ember",)")) << text;
    // The values part also contains the defaults, so only the start and the tail of the text are
    // compared. The tail fixes the order of the members: values, then modified, then issues.
    EXPECT_NE(
        text.find(
            R"(},"modified":["app.confirmQuit","appearance.theme","appearance.themeMode","keyboard.bindings"],"issues":[]})"),
        std::string::npos)
        << text;
    Settings broken = load_text("[]");
    EXPECT_TRUE(broken.snapshot().serialize().ends_with(
        R"("issues":[{"key":"","message":"the file must contain a JSON object"}]})"));
}

TEST_F(SettingsStore, ResetRemovesTheStoredKey)
{
    Settings settings = load_text(R"({"terminal.cursorStyle": "block"})");
    auto unknown = settings.reset(m_db, "nope", audit::Actor::user());
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().display(), "invalid input: unknown setting 'nope'");
    // Known but not stored: resetting it succeeds without an audit entry, whereas the unknown key
    // above is an error.
    ASSERT_TRUE(settings.reset(m_db, "terminal.fontSize", audit::Actor::user()));
    EXPECT_TRUE(changes().empty());
    ASSERT_TRUE(settings.reset(m_db, "terminal.cursorStyle", audit::Actor::user()));
    EXPECT_EQ(read(file()), std::string(header) + "{}\n");
    ASSERT_EQ(changes().size(), 1u);
    // The entry records the default "bar" as the new value, since that is what takes effect once
    // the stored key is gone.
    EXPECT_EQ(changes()[0]["details"], (json { { "from", "block" }, { "to", "bar" } }));
}

TEST_F(SettingsStore, InvalidValueChangesNothing)
{
    Settings settings = Settings::load(file());
    auto failed = settings.set(m_db, "terminal.fontSize", 7.5, audit::Actor::user());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().display(), "invalid input: terminal.fontSize: must be between 8 and 32");
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(changes().empty());
}

TEST_F(SettingsStore, ProfileEnvironmentValuesAreRedactedInTheAuditOnly)
{
    Settings settings = Settings::load(file());
    // The inner json makes a single object, and json::array wraps it, so the value is a list with
    // one profile.
    json profiles = json::array({ json {
        { "id", "work" },
        { "name", "Work" },
        { "shell", "/bin/zsh" },
        { "env", { { "OPENAI_API_KEY", "plain-value" }, { "EDITOR", "vim" } } },
    } });
    ASSERT_TRUE(settings.set(m_db, "terminal.profiles", profiles, audit::Actor::user()));
    EXPECT_EQ(settings.get("terminal.profiles"), profiles);
    EXPECT_NE(read(file()).find("\"EDITOR\": \"vim\""), std::string::npos);
    ASSERT_EQ(changes().size(), 1u);
    json redacted = profiles;
    // The names of the variables stay readable in the log and every value is hidden, including the
    // harmless EDITOR: redaction does not depend on what a name looks like. The settings file and
    // the value in memory keep the real text, which the shell needs.
    redacted[0]["env"] = { { "OPENAI_API_KEY", "[redacted]" }, { "EDITOR", "[redacted]" } };
    EXPECT_EQ(changes()[0]["details"], (json { { "from", json::array() }, { "to", redacted } }));
}

TEST_F(SettingsStore, FailedSaveRollsBackTheAuditAndRemovesTheTemporaryFile)
{
    Settings settings = load_text(R"({"terminal.fontSize": 15})");
    // A folder in place of the file: the temporary file is written, the rename fails.
    std::filesystem::remove(file());
    // The "keep" entry makes the folder non-empty, so a rename onto it cannot succeed.
    std::filesystem::create_directories(file() / "keep");
    auto failed = settings.set(m_db, "terminal.fontSize", 16, audit::Actor::user());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, CoreErrorKind::invalid_input);
    EXPECT_TRUE(failed.error().text.starts_with("could not save settings: ")) << failed.error().text;
    EXPECT_EQ(settings.get("terminal.fontSize"), json(15));
    EXPECT_TRUE(changes().empty());
    // Autocommit is back on, which in SQLite means no transaction is left open. An open one would
    // catch the next statements on this connection as well.
    EXPECT_TRUE(m_db.autocommit());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "settings.jsonc.tmp"));

    // A file in place of the folder: the folder cannot be created.
    write(m_dir / "plain", "x");
    Settings elsewhere = Settings::load(m_dir / "plain" / "settings.jsonc");
    auto no_folder = elsewhere.set(m_db, "terminal.fontSize", 16, audit::Actor::user());
    ASSERT_FALSE(no_folder);
    EXPECT_TRUE(no_folder.error().text.starts_with("could not save settings: ")) << no_folder.error().text;
    EXPECT_TRUE(changes().empty());
}

TEST_F(SettingsStore, FailedAuditLeavesTheFileUnwritten)
{
    Settings settings = Settings::load(file());
    TempFolder other;
    // This database is opened without the set-up that open_app_database gives the fixture's one,
    // so the audit step fails with a database error. That the file is still absent shows that the
    // audit entry is attempted before anything is written.
    auto bare = store::database::open(other / "bare.db");
    ASSERT_TRUE(bare);
    auto failed = settings.set(*bare, "terminal.fontSize", 16, audit::Actor::user());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, CoreErrorKind::database);
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(settings.get("terminal.fontSize"), json(13));
    EXPECT_TRUE(bare->autocommit());

    // The database is fine this time, but an actor whose id is only a space is refused, and that
    // must stop the save in the same way.
    auto blank_actor = settings.set(m_db, "terminal.fontSize", 16, audit::Actor { audit::ActorType::user, " ", {} });
    ASSERT_FALSE(blank_actor);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsStore, FailedCommitPutsTheOldFileTextBack)
{
    // A rollback-journal database in which a second connection holds a read lock: the commit
    // cannot take its exclusive lock and fails at once with the busy timeout at zero.
    TempFolder other;
    auto db = store::sqlite::Connection::open(other / "journal.db");
    ASSERT_TRUE(db);
    // The migrations create the audit table on this plain connection, which is moved into them and
    // comes back as the result.
    auto migrated = store::migrations::run(std::move(*db));
    ASSERT_TRUE(migrated) << migrated.error().display();
    auto reader = store::sqlite::Connection::open(other / "journal.db");
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->exec("BEGIN; SELECT COUNT(*) FROM audit_events;"));
    auto hold = reader->prepare("SELECT seq FROM audit_events");
    ASSERT_TRUE(hold && *hold->step()) << "an unfinished read keeps the shared lock";

    const std::string original = "// mine\n{\"terminal.fontSize\": 15}\n";
    Settings settings = load_text(original);
    // By the time the commit fails the new file has already been written, so set has to restore
    // the earlier text byte for byte, comment included, and leave 15 in force.
    auto failed = settings.set(*migrated, "terminal.fontSize", 16, audit::Actor::user());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, CoreErrorKind::database);
    EXPECT_EQ(read(file()), original);
    EXPECT_EQ(settings.get("terminal.fontSize"), json(15));
    EXPECT_TRUE(migrated->autocommit());
    // Replacing the statement ends its unfinished read. SQLite keeps the read lock as long as a
    // SELECT is still open, even past COMMIT.
    hold = decltype(hold) {};
    ASSERT_TRUE(reader->exec("COMMIT"));
    auto count = migrated->prepare("SELECT COUNT(*) FROM audit_events WHERE action = 'settings.change'");
    ASSERT_TRUE(count && *count->step());
    EXPECT_EQ(*count->column_int64(0), 0);

    // With no file before, a failed commit leaves none.
    std::filesystem::remove(file());
    Settings fresh = Settings::load(file());
    auto again_reader = reader->exec("BEGIN");
    ASSERT_TRUE(again_reader);
    // BEGIN alone takes no lock in SQLite. The lock that blocks the commit comes with the first
    // row read here.
    auto hold2 = reader->prepare("SELECT seq FROM audit_events");
    ASSERT_TRUE(hold2 && *hold2->step());
    ASSERT_FALSE(fresh.set(*migrated, "terminal.fontSize", 16, audit::Actor::user()));
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST(SettingsJsonc, StripsCommentsAndTrailingCommasOutsideStrings)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // In the first case the comment goes but its line feed stays, and the comma before it goes
    // too, because only blanks then separate it from the closing brace. A comma with no closing
    // bracket after it, as in "[1,   ", is kept for the parser to complain about. In the last case
    // the backslash is itself escaped, so the next quote ends the string and the comment after it
    // is real. An unterminated block comment runs to the end of the text.
    const Case cases[] = {
        { "{\"a\": 1, // note\n}", "{\"a\": 1 \n}" },
        { "{/* x */\"a\":/**/1}", "{\"a\":1}" },
        { "{\"a\": \"//not\", \"b\": \"/*no*/\"}", "{\"a\": \"//not\", \"b\": \"/*no*/\"}" },
        { R"({"a": "say \"hi\" // still", "b": [1,2,],})", R"({"a": "say \"hi\" // still", "b": [1,2]})" },
        { "[1, \"a,]\" ,\n\t]", "[1, \"a,]\" \n\t]" },
        { "{\"a\":1} /* unterminated", "{\"a\":1} " },
        { "{\"a\":1} // no line feed", "{\"a\":1} " },
        { "[1,   ", "[1,   " },
        { "\"\\\\\" // after an escaped backslash\n", "\"\\\\\" \n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(strip_jsonc(c.in), c.out) << c.in;
}

} // namespace
