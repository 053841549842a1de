/*
 * Sends the UI state, audit, settings, app, git and shell-list commands by name with JSON
 * arguments, then checks the reply and the trace left in the audit log. Two kinds of failure are
 * kept apart throughout: a rejection, when the arguments do not have the shape a command takes,
 * and a command error with a code, when the shape is right but the content is refused. The
 * expected sequence numbers and totals count one audit event that is already in the log before a
 * test's first command. Audit rows are therefore part of the tested behaviour, and a command that
 * starts or stops writing one shifts these numbers.
 */
#include "app/tests/commands/command_fixture.h"

#include "core/files.h"

#include <fstream>

namespace {

using namespace quorvane;
using nlohmann::json;
using quorvane::testing_support::CommandTest;

using UiStateCommands = CommandTest;

TEST_F(UiStateCommands, SetGetClearThroughTheDispatcher)
{
    // A key that was never set reads as null and is not an error, so a caller cannot tell it from
    // a key that holds null.
    EXPECT_EQ(value("ui_state_get", json { { "key", "workspace.snapshot" } }), json(nullptr));
    EXPECT_EQ(value("ui_state_set", json { { "key", "workspace.snapshot" }, { "value", { { "tabs", { 1, 2 } } } } }),
        json(nullptr));
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(value("ui_state_get", json { { "key", "workspace.snapshot" } }), (json { { "tabs", { 1, 2 } } }));

    EXPECT_EQ(value("ui_state_clear", json { { "key", "workspace.snapshot" } }), json(nullptr));
    // Clearing a key that is already gone succeeds again but writes no second audit row, so the
    // count below stays at 1.
    EXPECT_EQ(value("ui_state_clear", json { { "key", "workspace.snapshot" } }), json(nullptr));
    EXPECT_EQ(audit_count("data.softdelete"), 1);
    EXPECT_EQ(value("ui_state_get", json { { "key", "workspace.snapshot" } }), json(nullptr));
}

TEST_F(UiStateCommands, ErrorsAndRejections)
{
    for (const char* name : { "ui_state_get", "ui_state_set", "ui_state_clear" }) {
        SCOPED_TRACE(name);
        // One argument object serves all three commands. The value is there for the set, which
        // would otherwise be rejected for the missing key before the bad key name is looked at.
        auto err = error(name, json { { "key", "Bad Key" }, { "value", 1 } });
        EXPECT_EQ(err, (ipc::CommandError { "invalid-input", "invalid input: invalid ui state key 'Bad Key'" }));
    }
    auto missing_value = call("ui_state_set", json { { "key", "k" } });
    ASSERT_EQ(missing_value.kind(), ipc::Reply::Kind::rejection);
    EXPECT_EQ(missing_value.rejection_text(),
        "invalid args `value` for command `ui_state_set`: command ui_state_set missing required key value");
    // A null that is present counts as a value; it is the absent key above that gets the
    // rejection.
    EXPECT_EQ(value("ui_state_set", json { { "key", "k" }, { "value", nullptr } }), json(nullptr)) << "null is a value";
    // A key of the wrong JSON type fails while the arguments are read, so this is a rejection,
    // unlike the badly spelled key above.
    EXPECT_EQ(call("ui_state_get", json { { "key", 5 } }).kind(), ipc::Reply::Kind::rejection);
}

using AuditCommands = CommandTest;

TEST_F(AuditCommands, RecordOnlyUiActions)
{
    // The four names probe the prefix test: another namespace, the wrong letter case, the prefix
    // without its dot, and a text shorter than the prefix.
    for (const char* action : { "settings.change", "UI.palette.open", "ui", "u" }) {
        SCOPED_TRACE(action);
        auto err = error("audit_record", json { { "request", { { "action", action } } } });
        EXPECT_EQ(err.code, "invalid-input");
        EXPECT_EQ(err.message, fmt::format("the UI may only record ui.* actions, not '{}'", action));
    }
    EXPECT_EQ(audit_count("settings.change"), 0);

    auto stored = value("audit_record", json { { "request", { { "action", "ui.palette.open" } } } });
    EXPECT_EQ(stored["action"], "ui.palette.open");
    EXPECT_EQ(stored["outcome"], "success");
    EXPECT_EQ(stored["details"], json::object());
    EXPECT_TRUE(stored["target"].is_null());
    // The event already in the log has number 1, so this one gets 2; the four refused attempts
    // above used up no numbers.
    EXPECT_EQ(stored["seq"], 2);
    EXPECT_EQ(stored["actor"], (json { { "type", "user" }, { "id", "local" } }));

    // A target needs both a type and an id. With the type alone the event is still stored, but
    // without a target.
    auto half_target
        = value("audit_record", json { { "request", { { "action", "ui.x.y" }, { "targetType", "pane" } } } });
    EXPECT_TRUE(half_target["target"].is_null());
    // The request may also come as an array, read by position: action, target type, target id,
    // outcome, details.
    auto as_array
        = value("audit_record", json { { "request", { "ui.shell.ready", "pane", "p1", "denied", { { "n", 1 } } } } });
    EXPECT_EQ(as_array["target"], (json { { "type", "pane" }, { "id", "p1" } }));
    EXPECT_EQ(as_array["outcome"], "denied");
    EXPECT_EQ(as_array["details"], (json { { "n", 1 } }));

    // An unknown outcome and a bare string both fail while the request is read, so they are
    // rejections; the array given as details below gets past that step and fails as a command
    // error.
    EXPECT_EQ(call("audit_record", json { { "request", { { "action", "ui.a.b" }, { "outcome", "maybe" } } } }).kind(),
        ipc::Reply::Kind::rejection);
    EXPECT_EQ(call("audit_record", json { { "request", "ui.a.b" } }).kind(), ipc::Reply::Kind::rejection);
    auto not_object
        = error("audit_record", json { { "request", { { "action", "ui.a.b" }, { "details", { 1, 2 } } } } });
    EXPECT_EQ(not_object.code, "invalid-input");
    // The prefix is right here, so it is the capital letter in the second segment that gets the
    // name refused.
    auto bad_segment = error("audit_record", json { { "request", { { "action", "ui.Bad" } } } });
    EXPECT_EQ(bad_segment.code, "invalid-input");
}

TEST_F(AuditCommands, RecentAndVerify)
{
    // Three records after the event already present give numbers 2, 3 and 4. The newest comes
    // first, so a limit of 2 returns 4 and then 3.
    for (int i = 0; i < 3; ++i)
        value("audit_record", json { { "request", { { "action", "ui.test.event" } } } });
    auto events = value("audit_recent", json { { "limit", 2 } });
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["seq"], 4);
    EXPECT_EQ(events[1]["seq"], 3);
    // A limit of zero is valid and gives an empty list, while a negative one does not fit the
    // argument's type.
    EXPECT_EQ(value("audit_recent", json { { "limit", 0 } }), json::array());
    EXPECT_EQ(call("audit_recent", json { { "limit", -1 } }).kind(), ipc::Reply::Kind::rejection);

    auto report = value("audit_verify");
    EXPECT_EQ(report["total"], 4);
    EXPECT_EQ(report["intact"], true);
    EXPECT_TRUE(report["firstBrokenSeq"].is_null());
    // The head of the log is the hash of its newest event, which is the first entry of the recent
    // list.
    EXPECT_EQ(report["head"], events[0]["hash"]);

    {
        auto db = m_state->lock_db();
        // The trigger refuses updates to stored events, so it has to be dropped before the row can
        // be altered behind the log's back.
        ASSERT_TRUE(db->exec(
            "DROP TRIGGER audit_events_no_update; UPDATE audit_events SET details_json = '{\"x\":1}' WHERE seq = 3"));
    }
    report = value("audit_verify");
    EXPECT_EQ(report["intact"], false);
    EXPECT_EQ(report["firstBrokenSeq"], 3);
    // The recent list was read before the edit and runs newest first, so its second entry is event
    // 3, the altered one.
    EXPECT_EQ(report["firstBrokenId"], events[1]["id"]);
}

using AuditExportCommand = CommandTest;

TEST_F(AuditExportCommand, CancelWritesNothing)
{
    // No save file has been chosen on the test platform, which stands for a cancelled dialog: the
    // reply is null and no export is audited.
    EXPECT_EQ(value("audit_export"), json(nullptr));
    EXPECT_EQ(audit_count("data.audit.export"), 0);
    ASSERT_EQ(m_platform->save_requests.size(), 1u);
    auto name = m_platform->save_requests[0].default_name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(name.rfind("quorvane-activity-", 0), 0u);
    // The date in the name changes from day to day, so only the length is compared.
    EXPECT_EQ(name.size(), std::string("quorvane-activity-2026-03-07.jsonl").size());
    EXPECT_EQ(m_platform->save_requests[0].patterns, std::vector<std::string> { "*.jsonl" });
    EXPECT_EQ(m_platform->save_requests[0].filter_name, "JSON Lines");
}

TEST_F(AuditExportCommand, TamperedLogExportsWholeAndIsRecorded)
{
    // Eight records after the event already present make nine, numbered 2 to 9. Event 5 is
    // therefore the one with n = 3, which the update below turns into 42.
    for (int i = 0; i < 8; ++i)
        value("audit_record", json { { "request", { { "action", "ui.test.event" }, { "details", { { "n", i } } } } } });
    {
        auto db = m_state->lock_db();
        ASSERT_TRUE(db->exec(
            "DROP TRIGGER audit_events_no_update; UPDATE audit_events SET details_json = '{\"n\":42}' WHERE seq = 5"));
    }
    auto chosen = m_data / "out.jsonl";
    m_platform->next_save_file = chosen;
    auto report = value("audit_export");
    // A broken chain does not stop the export: all nine events are written, and the reply names
    // the first one that fails.
    EXPECT_EQ(
        report, (json { { "count", 9 }, { "intact", false }, { "firstBrokenSeq", 5 }, { "fileName", "out.jsonl" } }));
    auto text = files::read_file(chosen).value();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
    // The export is audited with the outcome error although the file was written, because the log
    // was not intact. Its own event comes after the count, which stays at 9.
    EXPECT_EQ(
        audit_count("data.audit.export", "outcome = 'error' AND details_json = '{\"count\":9,\"intact\":false}'"), 1);

    // The parent folder does not exist, so the write fails. The attempt is audited too, with the
    // error code as its details.
    m_platform->next_save_file = m_data / "missing-folder" / "x.jsonl";
    EXPECT_EQ(error("audit_export").code, "io");
    EXPECT_EQ(audit_count("data.audit.export", "details_json = '{\"error\":\"io\"}'"), 1);
}

using SettingsCommands = CommandTest;

TEST_F(SettingsCommands, GetSetReset)
{
    auto first = value("settings_get");
    // This is the number of known settings, so adding or removing one means changing it here.
    EXPECT_EQ(first["values"].size(), 29u);
    EXPECT_EQ(first["modified"], json::array());
    EXPECT_EQ(first["issues"], json::array());

    auto changed = value("settings_set", json { { "key", "terminal.fontSize" }, { "value", 14 } });
    EXPECT_EQ(changed["values"]["terminal.fontSize"], 14);
    EXPECT_EQ(changed["modified"], json::array({ "terminal.fontSize" }));
    // Setting the value it already has returns the same reply and adds no audit row, so the count
    // below is still 1.
    EXPECT_EQ(value("settings_set", json { { "key", "terminal.fontSize" }, { "value", 14 } }), changed);
    EXPECT_EQ(audit_count("settings.change"), 1);

    // The text "14" is not converted to a number. It is a command error because the value argument
    // takes any JSON, which is then checked against the setting.
    EXPECT_EQ(error("settings_set", json { { "key", "terminal.fontSize" }, { "value", "14" } }).code, "invalid-input");
    EXPECT_EQ(error("settings_set", json { { "key", "no.such" }, { "value", 1 } }),
        (ipc::CommandError { "invalid-input", "invalid input: unknown setting 'no.such'" }));
    EXPECT_EQ(error("settings_reset", json { { "key", "no.such" } }).code, "invalid-input");
    EXPECT_EQ(call("settings_set", json { { "key", "terminal.fontSize" } }).kind(), ipc::Reply::Kind::rejection);

    auto reset = value("settings_reset", json { { "key", "terminal.fontSize" } });
    EXPECT_EQ(reset["values"]["terminal.fontSize"], first["values"]["terminal.fontSize"]);
    EXPECT_EQ(reset["modified"], json::array());
    // A reset that changes something is audited as a change, making 2; repeating it below on the
    // default value adds nothing.
    EXPECT_EQ(audit_count("settings.change"), 2);
    EXPECT_EQ(value("settings_reset", json { { "key", "terminal.fontSize" } }), reset);
    EXPECT_EQ(audit_count("settings.change"), 2);
}

// A settings file with a missing comma, as a hand edit leaves it.
class SettingsFileWithATypo : public CommandTest {
public:
    static constexpr std::string_view typo
        = "// mine\n{\n  \"terminal.fontSize\": 15\n  \"appearance.theme\": \"paper\"\n}\n";
    // The file has to be in place before the application starts, so that it is met at the first
    // load.
    void before_start(const std::filesystem::path& data) override
    {
        // Binary mode writes the newlines unchanged, so the kept copy can be compared byte for
        // byte.
        std::ofstream(data / "settings.jsonc", std::ios::binary) << typo;
    }
};

TEST_F(SettingsFileWithATypo, TheFirstChangeKeepsTheFilesTextBesideIt)
{
    auto loaded = value("settings_get");
    ASSERT_EQ(loaded["issues"].size(), 1u);
    EXPECT_EQ(loaded["issues"][0]["key"], "");

    // Writing this change replaces a file that could not be parsed, so the user's text is first
    // kept under the .broken name.
    auto changed = value("settings_set", json { { "key", "terminal.fontSize" }, { "value", 14 } });
    const auto kept = m_data / "settings.jsonc.broken";
    EXPECT_EQ(files::read_file(kept).value(), typo);
    const std::string message = changed["issues"][0]["message"];
    EXPECT_TRUE(message.starts_with("could not parse the file: ")) << message;
    // The issue names the copy's path, which is how the user learns where the old text went.
    EXPECT_NE(message.find(kept.string()), std::string::npos) << message;
    EXPECT_EQ(audit_count("settings.change"), 1);
}

using ServedCommands = CommandTest;

TEST_F(ServedCommands, AppInfoGitBranchAndShells)
{
    auto info = value("app_info");
    EXPECT_EQ(info,
        (json { { "name", "Quorvane" }, { "version", "0.1.0-test" }, { "dataDir", m_data.string() },
            { "schemaVersion", 7 } }));

    // No .git folder has been made yet, so the answer is null and not an error.
    EXPECT_EQ(value("git_branch", json { { "path", m_data.string() } }), json(nullptr));
    std::filesystem::create_directories(m_data / "repo" / ".git");
    std::ofstream(m_data / "repo" / ".git" / "HEAD") << "ref: refs/heads/feature/x\n";
    std::filesystem::create_directories(m_data / "repo" / "sub");
    // The lookup starts in a subfolder and climbs to the folder holding .git. From
    // "refs/heads/feature/x" it drops "refs/heads/" and keeps the slash inside the branch name.
    EXPECT_EQ(value("git_branch", json { { "path", (m_data / "repo" / "sub").string() } }), json("feature/x"));

    auto shells = value("terminal_shells");
    ASSERT_TRUE(shells["defaultShell"].is_string());
    ASSERT_FALSE(shells["shells"].empty());
    // The default shell is expected to lead the list.
    EXPECT_EQ(shells["shells"][0]["path"], shells["defaultShell"]);
}

} // namespace
