/*
 * Calls the tile and window commands through a dispatcher and checks the reply, the rows left in
 * the database and what the window shell was asked to do. One fixture registers the commands; a
 * second, built on it, points HOME at a temporary folder so that tile folders on disk can be
 * scanned. Tests create tiles with the commands themselves, then read the tables with SQL for
 * effects that a reply does not show. Refusals come in two forms that are kept apart: a rejection
 * of the arguments, and an error with a code and a message.
 */
#include "app/commands/tile_commands.h"

#include "app/tests/commands/command_fixture.h"
#include "core/tests/support/temp_folder.h"

#include <pwd.h>
#include <unistd.h>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class TileCommands : public CommandTest {
public:
    void SetUp() override
    {
        CommandTest::SetUp();
        commands::tile_commands::register_commands(m_dispatcher);
    }

    // Changes the database without going through a command, for things such as a trigger. The lock
    // is held in db until return, so a command called afterwards can take it. A failed ASSERT
    // leaves this helper but not the test that called it.
    void exec(const std::string& sql)
    {
        auto db = m_state->lock_db();
        ASSERT_TRUE(db->exec(sql)) << sql;
    }
    // Gives the first column of the first row. A failed prepare, a failed step and an empty result
    // all read as "<no row>", and an SQL NULL as "<null>", so a comparison fails with a readable
    // text. EXPECT is used because a fatal ASSERT needs a function that returns void.
    std::string text(const std::string& sql)
    {
        auto db = m_state->lock_db();
        auto stmt = db->prepare(sql);
        EXPECT_TRUE(stmt);
        if (!stmt || !stmt->step().value_or(false))
            return "<no row>";
        return stmt->column_text(0).value_or("<null>");
    }
    // Records a tile through the real command instead of an INSERT, so the row and its audit entry
    // are those the program would write.
    void found(const std::string& id)
    {
        value("tile_found", json { { "id", id }, { "version", "1.0.0" }, { "source", "local" } });
    }
};

// Most rows hold more than one fault, and the expected message tells which check answers first.
// Swapping two checks in a command therefore breaks a row here even if each check still works
// alone.
TEST_F(TileCommands, EachCommandChecksInItsOrder)
{
    // The table needs both kinds of known tile: acme.clock is live and acme.gone is removed. An id
    // such as acme.none stays unknown, which must answer not-found and not "is removed".
    found("acme.clock");
    found("acme.gone");
    value("tile_remove", json { { "id", "acme.gone" } });
    // Serialized, this is 5008 bytes: 5000 for the text and 8 for the braces, quotes, key and
    // colon. It is refused as audit details. In the storage rows it goes with a bad key, and the
    // key is what gets reported.
    const json big_details = { { "k", std::string(5'000, 'x') } };
    // A permission list that is refused for a live tile. For an unknown or a removed tile the same
    // list must not be what is reported.
    const json sixty_five = std::vector<std::string>(65, "p");
    struct Case {
        const char* command;
        json args;
        // A code, or "rejection" for the bridge's refusal of the arguments.
        std::string code;
        std::string message;
    };
    // The tile_found rows show the pattern. A numeric version is a rejection before any value is
    // looked at. With the types right, id "Bad", version "" and source "builtin" report the
    // source; once the source is "local" the id is reported; once the id is good too, the empty
    // version is.
    const Case cases[] = {
        { "tile_found", json { { "id", "Bad" }, { "version", 1 }, { "source", "x" } }, "rejection", "" },
        { "tile_found", json { { "id", "Bad" }, { "version", "" }, { "source", "builtin" } }, "invalid-input",
            "invalid input: unknown tile source 'builtin'" },
        { "tile_found", json { { "id", "Bad" }, { "version", "" }, { "source", "local" } }, "invalid-input",
            "invalid input: invalid tile id 'Bad'" },
        { "tile_found", json { { "id", "acme.new" }, { "version", "" }, { "source", "bundled" } }, "invalid-input",
            "invalid input: invalid tile version" },
        { "tile_set_enabled", json { { "id", "acme.gone" }, { "enabled", "no" } }, "rejection", "" },
        { "tile_set_enabled", json { { "id", "acme.none" }, { "enabled", false } }, "not-found",
            "not found: tile acme.none" },
        { "tile_set_enabled", json { { "id", "acme.gone" }, { "enabled", false } }, "invalid-input",
            "invalid input: tile acme.gone is removed" },
        { "tile_consent", json { { "id", "acme.clock" }, { "granted", "p" }, { "consentHash", "ab" } }, "rejection",
            "" },
        { "tile_consent", json { { "id", "acme.none" }, { "granted", sixty_five }, { "consentHash", "" } }, "not-found",
            "not found: tile acme.none" },
        { "tile_consent", json { { "id", "acme.gone" }, { "granted", sixty_five }, { "consentHash", "" } },
            "invalid-input", "invalid input: tile acme.gone is removed" },
        { "tile_consent", json { { "id", "acme.clock" }, { "granted", sixty_five }, { "consentHash", "" } },
            "invalid-input", "invalid input: invalid permission list" },
        { "tile_consent", json { { "id", "acme.clock" }, { "granted", json::array() }, { "consentHash", "xy" } },
            "invalid-input", "invalid input: invalid consent fingerprint" },
        { "tile_remove", json { { "id", 7 } }, "rejection", "" },
        { "tile_storage_all", json { { "tile", "Bad" }, { "scope", "settings" } }, "invalid-input",
            "invalid input: unknown storage scope 'settings'" },
        { "tile_storage_all", json { { "tile", "Bad" }, { "scope", "store" } }, "invalid-input",
            "invalid input: invalid tile id 'Bad'" },
        { "tile_storage_set", json { { "tile", "acme.clock" }, { "scope", "store" }, { "key", "k" } }, "rejection",
            "" },
        { "tile_storage_set", json { { "tile", "Bad" }, { "scope", "nope" }, { "key", "" }, { "value", 1 } },
            "invalid-input", "invalid input: unknown storage scope 'nope'" },
        { "tile_storage_set", json { { "tile", "Bad" }, { "scope", "store" }, { "key", "" }, { "value", 1 } },
            "invalid-input", "invalid input: invalid tile id 'Bad'" },
        { "tile_storage_set",
            json { { "tile", "acme.clock" }, { "scope", "store" }, { "key", "a b" }, { "value", big_details } },
            "invalid-input", "invalid input: invalid tile storage key" },
        { "tile_storage_delete", json { { "tile", "acme.clock" }, { "scope", "setting" }, { "key", "" } },
            "invalid-input", "invalid input: invalid tile storage key" },
        { "tile_audit", json { { "id", "acme.clock" }, { "version", "1" }, { "action", "shown" } }, "rejection", "" },
        { "tile_audit",
            json { { "id", "acme.gone" }, { "version", "1" }, { "action", "a.b" }, { "details", big_details } },
            "invalid-input", "invalid input: tile acme.gone is removed" },
        { "tile_audit",
            json { { "id", "acme.clock" }, { "version", "1" }, { "action", "a.b" }, { "details", big_details } },
            "invalid-input", "invalid input: tile audit details are too large" },
        { "tile_audit", json { { "id", "acme.clock" }, { "version", "1" }, { "action", "a.b" }, { "details", 1 } },
            "invalid-input", "invalid input: tile audit action must be one segment" },
        { "tile_audit", json { { "id", "acme.clock" }, { "version", "1" }, { "action", "clicked" }, { "details", 1 } },
            "invalid-input", "invalid input: audit details must be a JSON object" },
        { "window_set_capture_protected", json { { "protected", "yes" } }, "rejection", "" },
    };
    // Joins the number of audit events and of storage rows into one text, such as "3 0", so a
    // single comparison after the loop covers both tables. It is taken after the set-up calls,
    // which write audit entries of their own.
    const auto before = text("SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM tile_storage) FROM audit_events");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.args.dump());
        auto reply = call(c.command, c.args);
        // A rejection is compared by kind alone, which is why those rows leave the message empty.
        // The other rows must be errors, and the ASSERT stops the test before command_error() is
        // asked of a reply of another kind.
        if (c.code == "rejection") {
            EXPECT_EQ(reply.kind(), ipc::Reply::Kind::rejection);
            continue;
        }
        ASSERT_EQ(reply.kind(), ipc::Reply::Kind::error);
        EXPECT_EQ(reply.command_error(), (ipc::CommandError { c.code, c.message }));
    }
    EXPECT_EQ(text("SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM tile_storage) FROM audit_events"), before)
        << "no refused call writes anything";
}

// Follows two tiles through their changes, then storage, then an event sent by a tile. The steps
// build on each other, so their order matters.
TEST_F(TileCommands, RecordsStorageAndTileEvents)
{
    // Found before acme.clock although its id sorts after it, so the listing below can show that
    // records come by id and not by time of arrival.
    found("acme.zeta");
    auto record = value("tile_found", json { { "id", "acme.clock" }, { "version", "2.0" }, { "source", "bundled" } });
    // The whole record is compared, which pins the defaults of a new tile: enabled, nothing
    // granted, a null consent hash and not removed.
    EXPECT_EQ(record,
        (json { { "id", "acme.clock" }, { "version", "2.0" }, { "source", "bundled" }, { "enabled", true },
            { "granted", json::array() }, { "consentHash", nullptr }, { "removed", false } }));
    value("tile_consent",
        json { { "id", "acme.clock" }, { "granted", json::array({ "sound.play" }) }, { "consentHash", "abC1" } });
    value("tile_set_enabled", json { { "id", "acme.clock" }, { "enabled", false } });
    value("tile_remove", json { { "id", "acme.zeta" } });
    auto records = value("tile_records");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["granted"], json::array({ "sound.play" }));
    EXPECT_EQ(records[0]["consentHash"], "abC1");
    EXPECT_EQ(records[0]["enabled"], false);
    EXPECT_EQ(records[1]["removed"], true) << "removed tiles are listed, by id";
    value("tile_restore", json { { "id", "acme.zeta" } });
    // Each change above must have left its own audit entry. The filter takes either actor type,
    // since this test does not settle which of the two a given action carries.
    for (const char* action : { "tile.install", "tile.consent", "tile.disable", "tile.remove", "tile.restore" })
        EXPECT_GE(audit_count(action, "actor_type IN ('user', 'system')"), 1) << action;

    // A tile that was never found has empty storage and is not an error, unlike in tile_consent,
    // where an unknown id answers not-found.
    EXPECT_EQ(value("tile_storage_all", json { { "tile", "acme.new" }, { "scope", "setting" } }), json::object());
    // JSON null is a value like any other here: the key must come back in the listing with null,
    // and not be taken for a deletion or a missing argument.
    value("tile_storage_set",
        json { { "tile", "acme.clock" }, { "scope", "store" }, { "key", "n" }, { "value", nullptr } });
    value("tile_storage_set",
        json { { "tile", "acme.clock" }, { "scope", "store" }, { "key", "o" },
            { "value", { { "b", 1 }, { "a", "x" } } } });
    // Objects compare by content, so it does not matter that "b" was written before "a".
    EXPECT_EQ(value("tile_storage_all", json { { "tile", "acme.clock" }, { "scope", "store" } }),
        (json { { "n", nullptr }, { "o", { { "a", "x" }, { "b", 1 } } } }));
    // The same arguments are sent twice. The first delete finds the key and answers true, the
    // second finds nothing live and answers false. The row itself stays in the table, marked with
    // the tile that deleted it, as the query shows.
    const json which { { "tile", "acme.clock" }, { "scope", "store" }, { "key", "n" } };
    EXPECT_EQ(value("tile_storage_delete", which), true);
    EXPECT_EQ(value("tile_storage_delete", which), false);
    EXPECT_EQ(text("SELECT deleted_by FROM tile_storage WHERE key = 'n'"), "tile:acme.clock");

    // The tile sends the single segment "shown", and the stored action is "tile.acme.clock.shown".
    // The prefix comes from the command, so a tile names just the last part.
    value("tile_audit",
        json { { "id", "acme.clock" }, { "version", "2.0" }, { "action", "shown" }, { "details", { { "n", 1 } } } });
    EXPECT_EQ(
        text("SELECT actor_type || ' ' || actor_id || ' ' || actor_version || ' ' || details_json FROM audit_events "
             "WHERE action = 'tile.acme.clock.shown'"),
        R"(tile acme.clock 2.0 {"n":1})");
}

// The change and its audit entry are not undone together: when the audit insert fails, the caller
// gets a database error although the tile row has already changed. Callers must not read such an
// error as "nothing happened".
TEST_F(TileCommands, AFailedAppendAnswersItsErrorWithTheChangeStored)
{
    found("acme.clock");
    // From here on, inserts into audit_events abort with this text. The trigger has to come after
    // found(), which needs its own audit entry to succeed.
    exec("CREATE TRIGGER no_audit BEFORE INSERT ON audit_events BEGIN SELECT RAISE(ABORT, 'audit refused'); END");
    auto failed = error("tile_set_enabled", json { { "id", "acme.clock" }, { "enabled", false } });
    EXPECT_EQ(failed.code, "database");
    EXPECT_NE(failed.message.find("audit refused"), std::string::npos) << failed.message;
    EXPECT_EQ(text("SELECT CAST(enabled AS TEXT) FROM tiles"), "0");
    EXPECT_EQ(error("tile_remove", json { { "id", "acme.clock" } }).code, "database");
    EXPECT_EQ(text("SELECT status FROM tiles"), "deleted");
    // With the trigger still in place this call succeeds, so a lost audit entry does not turn into
    // an error for the window command as it does for the tile commands.
    EXPECT_EQ(value("window_set_capture_protected", json { { "protected", false } }), nullptr)
        << "the window's own audit is best effort";
}

// Sets the shell's answer before each call and checks how it is mapped: failed becomes
// invalid-input with the shell's text at the end, no_window becomes not-found, and done becomes a
// null value.
TEST_F(TileCommands, CaptureProtectionAsTheWindowShellAnswers)
{
    m_platform->capture_answer = host::CaptureChange::failed;
    m_platform->capture_error = "not available on this platform";
    EXPECT_EQ(error("window_set_capture_protected", json { { "protected", true } }),
        (ipc::CommandError {
            "invalid-input", "invalid input: could not change capture protection: not available on this platform" }));
    m_platform->capture_answer = host::CaptureChange::no_window;
    EXPECT_EQ(error("window_set_capture_protected", json { { "protected", false } }),
        (ipc::CommandError { "not-found", "not found: the main window" }));
    // Neither unsuccessful attempt may leave an entry. The count of one at the end then belongs to
    // the call that worked, with the requested state in its details.
    EXPECT_EQ(audit_count("app.window.protect"), 0);
    m_platform->capture_answer = host::CaptureChange::done;
    EXPECT_EQ(value("window_set_capture_protected", json { { "protected", false } }), nullptr);
    EXPECT_EQ(audit_count("app.window.protect", "details_json = '{\"on\":false}' AND actor_id = 'local'"), 1);
}

// Gives the scan a home of its own. The tiles path is computed but not created, because one test
// depends on the folder being absent.
class LocalTiles : public TileCommands {
public:
    void SetUp() override
    {
        TileCommands::SetUp();
        tiles = home.path() / ".quorvane" / "tiles";
    }

    TempFolder home;
    TempFolder outside;
    // Must stay below home, whose path it uses while it is constructed. Members are built before
    // SetUp runs, so HOME is already replaced when the base fixtures set themselves up.
    ScopedEnv home_env { "HOME", home.str() };
    fs::path tiles;
};

TEST_F(LocalTiles, NoFolderScansEmptyAndOpeningCreatesIt)
{
    EXPECT_EQ(value("tile_local_scan"), json::array());
    EXPECT_FALSE(fs::exists(home.path() / ".quorvane")) << "scanning creates nothing";
    EXPECT_EQ(value("tile_open_folder"), nullptr);
    EXPECT_TRUE(fs::is_directory(tiles));
    EXPECT_EQ(m_platform->opened_uris, std::vector<std::string> { tiles.string() });
    EXPECT_EQ(audit_count("tile.folder.open", "actor_id = 'local'"), 1);

    // A failed opening reports the shell's text and adds no audit entry, so the count stays at the
    // one from the successful call.
    m_platform->open_uri_error = "no file manager";
    EXPECT_EQ(error("tile_open_folder"),
        (ipc::CommandError { "invalid-input", "invalid input: could not open the folder: no file manager" }));
    EXPECT_EQ(audit_count("tile.folder.open"), 1);
}

// The limit of 100 applies to what is left after files and hidden folders are dropped. Both
// ".hidden" and "plain" sort before "t000", so if either took a place, the last folder would no
// longer be t098.
TEST_F(LocalTiles, TheFirstHundredFoldersByNameAndNoHiddenOnes)
{
    for (int i = 0; i < 120; ++i)
        fs::create_directories(tiles / fmt::format("t{:03}", i));
    fs::create_directories(tiles / ".hidden");
    home.write(".quorvane/tiles/plain", "not a folder");
    outside.write("linked/tile.json", "{}");
    // The tile folder itself may be a link that leads out of the tiles folder. With "Linked" in
    // first place, 99 places remain, which are t000 to t098.
    fs::create_directory_symlink(outside.path() / "linked", tiles / "Linked");
    auto scanned = value("tile_local_scan");
    ASSERT_EQ(scanned.size(), 100u);
    EXPECT_EQ(scanned[0]["folder"], "Linked") << "upper case sorts first; a link to a folder counts";
    EXPECT_EQ(scanned[0]["manifest"], "{}");
    EXPECT_EQ(scanned[1]["folder"], "t000");
    EXPECT_EQ(scanned[99]["folder"], "t098");
}

// The manifest and the code are read independently: a problem with one leaves the other in the
// reply, while the error field has room for one message and the manifest's goes first.
TEST_F(LocalTiles, EachFolderCarriesItsFirstProblem)
{
    // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, so the text is
    // invalid.
    const std::string invalid_utf8 = "export default 1; \xC3\x28";
    outside.write("secret.json", "{}");
    struct Case {
        const char* folder;
        std::vector<std::pair<std::string, std::string>> files;
        // Symbolic links: name inside the tile folder, target (relative to it, or "/outside").
        std::vector<std::pair<std::string, std::string>> links;
        json manifest;
        json code;
        json error;
    };
    // Exactly the size limit, which is still accepted; one more space is refused. It also shows
    // that the manifest is passed on as raw text, since spaces alone are not JSON.
    const std::string exact(65'536, ' ');
    // The letters in front keep the scan's name order equal to the table's order, which the
    // comparison by index relies on. A missing main.js is no problem by itself: "b-exact" has null
    // code and a null error.
    const Case cases[] = {
        { "a-no-manifest", { { "main.js", "x" } }, {}, nullptr, "x", "tile.json is missing" },
        { "b-exact", { { "tile.json", exact } }, {}, exact, nullptr, nullptr },
        { "c-big", { { "tile.json", exact + " " }, { "main.js", "x" } }, {}, nullptr, "x",
            "tile.json is larger than 65536 bytes" },
        { "d-link-out", {}, { { "tile.json", "/outside" } }, nullptr, nullptr,
            "tile.json points outside the tile's folder" },
        { "e-folder", { { "tile.json/x", "" } }, {}, nullptr, nullptr, "tile.json is not a file" },
        { "f-bad-code", { { "tile.json", "{" }, { "main.js", invalid_utf8 } }, {}, "{", nullptr,
            "main.js is not UTF-8 text" },
        { "g-both-bad", { { "tile.json", exact + " " }, { "main.js", invalid_utf8 } }, {}, nullptr, nullptr,
            "tile.json is larger than 65536 bytes" },
        { "h-code-out", { { "tile.json", "{}" } }, { { "main.js", "/outside" } }, "{}", nullptr,
            "main.js points outside the tile's folder" },
        { "i-link-in", { { "tile.json", "{}" }, { "dist/main.js", "built" } }, { { "main.js", "dist/main.js" } }, "{}",
            "built", nullptr },
    };
    for (const auto& c : cases) {
        for (const auto& [file, text] : c.files)
            home.write(fs::path(".quorvane/tiles") / c.folder / file, text);
        // A case may have links and no files, as "d-link-out" does, so the folder has to be made
        // before links are placed in it.
        fs::create_directories(tiles / c.folder);
        // A relative target is stored as it stands and resolves from the tile folder, so
        // "dist/main.js" stays inside. "/outside" stands for a real file elsewhere, so the refusal
        // is not due to a dangling link.
        for (const auto& [name, target] : c.links)
            fs::create_symlink(
                target == "/outside" ? outside.path() / "secret.json" : fs::path(target), tiles / c.folder / name);
    }
    auto scanned = value("tile_local_scan");
    ASSERT_EQ(scanned.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(scanned[i]["folder"], c.folder);
        EXPECT_EQ(scanned[i]["manifest"], c.manifest);
        EXPECT_EQ(scanned[i]["code"], c.code);
        EXPECT_EQ(scanned[i]["error"], c.error);
        EXPECT_EQ(scanned[i]["locales"], json::object());
    }
}

// Names are cut to 64 before the files are looked at, so a locale that gives no text still uses up
// a place.
TEST_F(LocalTiles, TheFirstSixtyFourLocaleFoldersHiddenOnesIncluded)
{
    const fs::path tile = ".quorvane/tiles/acme";
    home.write(tile / "tile.json", "{}");
    for (int i = 0; i < 70; ++i)
        home.write(tile / "locales" / fmt::format("l{:02}", i) / "tile.ftl", fmt::format("n = {}", i));
    home.write(tile / "locales/.hidden/tile.ftl", "h = 1");
    // Too large to be returned. Unlike an oversized tile.json it is left out without a word: the
    // folder's error stays null.
    home.write(tile / "locales/big/tile.ftl", std::string(300'000, '#'));
    home.mkdir(tile / "locales/empty");
    auto locales = value("tile_local_scan")[0]["locales"];
    // ".hidden", "big", "empty" and l00 to l60 are the first 64 names; two of them give nothing.
    EXPECT_EQ(locales.size(), 62u);
    EXPECT_EQ(locales[".hidden"], "h = 1");
    EXPECT_EQ(locales["l60"], "n = 60");
    EXPECT_FALSE(locales.contains("l61"));
    EXPECT_FALSE(locales.contains("big"));
    EXPECT_EQ(value("tile_local_scan")[0]["error"], nullptr);
}

TEST(TilesFolder, AnEmptyHomeIsTheAccountsHome)
{
    // With HOME empty the folder must come from the user database. Joining onto the empty value
    // would give the relative path ".quorvane/tiles", which the last check rules out.
    ScopedEnv home("HOME", "");
    passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    auto folder = commands::tile_commands::tiles_folder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, fs::path(entry->pw_dir) / ".quorvane" / "tiles");
    EXPECT_TRUE(folder->is_absolute());
}

} // namespace
} // namespace quorvane::testing_support
