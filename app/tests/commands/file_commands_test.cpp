/*
 * Tests the completion, document and attachment commands through the CommandTest dispatcher. A
 * test prepares files, rows or scripted dialog answers, calls a command by name, then checks the
 * reply and often the audit log. Arguments of the wrong shape give a rejection, while well-formed
 * arguments that the command refuses give an error with a code and a message. Commands that look
 * at the home folder or shell are run with those variables replaced for the length of the test.
 */
#include "app/tests/commands/command_fixture.h"

#include "core/files.h"

#include <fstream>
#include <sys/stat.h>

namespace {

using namespace quorvane;
using nlohmann::json;
using quorvane::testing_support::CommandTest;

// Eight signature bytes and 13 of plain text make 21. Only the signature is real, so a test that
// accepts this as an image shows that the rest is not decoded.
const std::string png("\x89PNG\r\n\x1a\nrest-of-image", 21);

// Sets an environment variable for one scope.
class Env {
public:
    Env(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~Env()
    {
        // An unset variable is kept apart from an empty one, so a name that did not exist before
        // is removed again.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

void write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a command reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

class CompleteCommands : public CommandTest {
protected:
    void enable_shell_history()
    {
        // Goes through the real settings command, so later calls see the change as they would
        // after the page made it. The assertion below leaves only this helper when it fails, not
        // the calling test.
        auto reply = value("settings_set", json { { "key", "composer.shellHistory" }, { "value", true } });
        ASSERT_EQ(reply["values"]["composer.shellHistory"], true);
    }
};

TEST_F(CompleteCommands, HistoryAndPaths)
{
    {
        // The inner braces release the database lock before history_recent is called.
        auto db = m_state->lock_db();
        ASSERT_TRUE(
            db->exec("INSERT INTO sessions (id, shell, cwd, started_at, updated_at) VALUES ('s', 'zsh', '/', 't', 't');"
                     "INSERT INTO blocks (id, session_id, seq, command, cwd, started_at, updated_at) VALUES "
                     "('b1', 's', 1, 'make', '/p', '2026-01-01T00:00:00.000Z', 't'),"
                     "('b2', 's', 2, 'ls', '/q', '2026-01-02T00:00:00.000Z', 't')"));
    }
    // The older "make" comes first because it ran in the requested folder; "ls" is a day newer but
    // ran elsewhere.
    EXPECT_EQ(value("history_recent", json { { "cwd", "/p" }, { "limit", 10 } }),
        json::parse(R"([{"command":"make","lastUsedAt":"2026-01-01T00:00:00.000Z","uses":1,"here":true},
                        {"command":"ls","lastUsedAt":"2026-01-02T00:00:00.000Z","uses":1,"here":false}])"));
    // Without a folder the newest command wins, so a limit of 1 leaves "ls".
    EXPECT_EQ(value("history_recent", json { { "limit", 1 } })[0]["command"], "ls") << "a missing cwd is null";
    // The limit is required and must be a whole number; leaving it out or sending 1.5 is a
    // rejection.
    EXPECT_EQ(call("history_recent", json { { "cwd", "/p" } }).kind(), ipc::Reply::Kind::rejection);
    EXPECT_EQ(call("history_recent", json { { "limit", 1.5 } }).kind(), ipc::Reply::Kind::rejection);

    // Both names match "ma". The folder is listed first and ends in a slash, although "main.c"
    // comes before "make" in the alphabet.
    write(m_data / "p" / "src" / "main.c", "");
    std::filesystem::create_directories(m_data / "p" / "src" / "make");
    EXPECT_EQ(value("complete_paths",
                  json { { "cwd", (m_data / "p").string() }, { "partial", "src/ma" }, { "dirsOnly", false } }),
        json::parse(R"([{"text":"src/make/","isDir":true},{"text":"src/main.c","isDir":false}])"));
    // A folder that does not exist gives an empty list and no error.
    EXPECT_EQ(value("complete_paths", json { { "cwd", "/no/such" }, { "partial", "" }, { "dirsOnly", true } }),
        json::array());
}

TEST_F(CompleteCommands, ShellHistoryOnlyWhenTheSettingIsOn)
{
    // Both variables must be set before the call: HOME leads to the history file written below,
    // and SHELL names bash as the shell whose history is wanted.
    Env home("HOME", m_data.string());
    Env shell("SHELL", "/bin/bash");
    // The first line is bash's time stamp for the command after it and must not appear as a
    // command. The answer is newest first, so "ls" precedes "git status".
    write(m_data / ".bash_history", "#1700000000\ngit status\nls\n");
    EXPECT_EQ(value("shell_history", json { { "limit", 10 } }), json::array()) << "off by default";
    EXPECT_EQ(audit_count("completion.shell-history.read"), 0);

    enable_shell_history();
    EXPECT_EQ(value("shell_history", json { { "limit", 10 } }), json::array({ "ls", "git status" }));
    EXPECT_EQ(value("shell_history", json { { "limit", 1 } }), json::array({ "ls" }));
    // Recorded once per program run; another test in this process may have taken the key.
    EXPECT_LE(audit_count("completion.shell-history.read"), 1);
}

TEST_F(CompleteCommands, GeneratorsAnswerAndAreAudited)
{
    write(m_data / "pkg" / "package.json", R"({"scripts":{"test":"t","build":"b"}})");
    auto npm = json { { "cwd", (m_data / "pkg").string() }, { "generator", { { "kind", "npmScripts" } } },
        { "timeoutMs", 200 } };
    // The scripts come back as "build", "test", although the file names "test" first.
    EXPECT_EQ(value("complete_generator", npm), json::array({ "build", "test" }));
    EXPECT_EQ(value("complete_generator", npm), json::array({ "build", "test" }));
    EXPECT_EQ(audit_count("completion.generator.run",
                  "outcome = 'success' AND details_json = '{\"generator\":{\"kind\":\"npmScripts\"}}'"),
        1)
        << "a working generator is recorded once per run";

    // The program git is accepted here and its arguments are refused, as the message shows; the
    // "ls" case further down is refused for the program itself.
    auto refused = json { { "cwd", m_data.string() },
        { "generator", { { "kind", "script" }, { "argv", { "git", "-c", "x=y", "status" } } } }, { "timeoutMs", 200 } };
    for (int i = 0; i < 2; ++i) {
        auto err = error("complete_generator", refused);
        EXPECT_EQ(err,
            (ipc::CommandError {
                "invalid-input", "invalid input: generator arguments 'git -c x=y status' are not allowed" }));
    }
    // Each refusal is recorded, unlike the repeated success above. The count is taken before the
    // "ls" call, so it is two.
    EXPECT_EQ(audit_count("completion.generator.run", "outcome = 'denied'"), 2);
    EXPECT_EQ(error("complete_generator",
                  json { { "cwd", "/" }, { "generator", { { "kind", "script" }, { "argv", { "ls" } } } },
                      { "timeoutMs", 200 } })
                  .message,
        "invalid input: generator program 'ls' is not allowed");

    // An unknown kind, a script without argv and a missing kind are all faults of shape, so they
    // are rejected before any generator runs.
    for (const json& bad :
        { json { { "kind", "shell" } }, json { { "kind", "script" } }, json { { "argv", { "git" } } } }) {
        SCOPED_TRACE(bad.dump());
        EXPECT_EQ(
            call("complete_generator", json { { "cwd", "/" }, { "generator", bad }, { "timeoutMs", 200 } }).kind(),
            ipc::Reply::Kind::rejection);
    }
    EXPECT_EQ(call("complete_generator",
                  json { { "cwd", "/" }, { "generator", { { "kind", "makeTargets" } } }, { "timeoutMs", -1 } })
                  .kind(),
        ipc::Reply::Kind::rejection);
}

using DocCommands = CommandTest;

TEST_F(DocCommands, ReadResolvesHomeAndAuditsUnlessReloading)
{
    // The path in the request starts with "~", so HOME decides which file is read; the reply
    // carries the full path.
    Env home("HOME", m_data.string());
    write(m_data / "notes.md", "# Notes\n");
    auto doc = value("doc_read", json { { "path", "~/notes.md" }, { "reload", false } });
    EXPECT_EQ(doc["path"], (m_data / "notes.md").string());
    EXPECT_EQ(doc["name"], "notes.md");
    EXPECT_EQ(doc["kind"], "markdown");
    EXPECT_EQ(doc["text"], "# Notes\n");
    EXPECT_EQ(doc["extension"], "md");
    // "# Notes" is seven characters and the newline makes eight, the same number that the audit
    // entry records.
    EXPECT_EQ(doc["stat"]["size"], 8);
    EXPECT_EQ(audit_count("data.doc.open", "details_json = '{\"bytes\":8,\"kind\":\"markdown\"}'"), 1);
    value("doc_read", json { { "path", "~/notes.md" }, { "reload", true } });
    // The count stays at one because a reload adds no entry.
    EXPECT_EQ(audit_count("data.doc.open"), 1);

    EXPECT_EQ(error("doc_read", json { { "path", "notes.md" }, { "reload", false } }),
        (ipc::CommandError { "invalid-input", "invalid input: the path must be absolute" }));
    EXPECT_EQ(error("doc_read", json { { "path", m_data.string() }, { "reload", false } }).message,
        "invalid input: not a file");
    // A missing file is an "io" error, while a folder or a relative path is invalid input.
    EXPECT_EQ(error("doc_read", json { { "path", (m_data / "gone").string() }, { "reload", false } }).code, "io");
    EXPECT_EQ(call("doc_read", json { { "path", "/x" } }).kind(), ipc::Reply::Kind::rejection);
}

TEST_F(DocCommands, ImageStatAndFolderTest)
{
    write(m_data / "a.png", png);
    auto image = call("doc_image", json { { "path", (m_data / "a.png").string() } });
    ASSERT_EQ(image.kind(), ipc::Reply::Kind::bytes);
    // The image comes back as raw bytes, not JSON, and must equal the file exactly.
    EXPECT_EQ(std::string(image.body().begin(), image.body().end()), png);
    write(m_data / "a.txt", "text");
    EXPECT_EQ(error("doc_image", json { { "path", (m_data / "a.txt").string() } }).message,
        "invalid input: not a PNG, JPEG, GIF or WebP image");

    auto stat = value("doc_stat", json { { "path", (m_data / "a.txt").string() } });
    EXPECT_EQ(stat["size"], 4);
    EXPECT_GT(stat["modifiedMs"].get<std::int64_t>(), 0);

    EXPECT_EQ(value("doc_is_dir", json { { "path", m_data.string() } }), json(true));
    EXPECT_EQ(value("doc_is_dir", json { { "path", (m_data / "a.txt").string() } }), json(false));
    // A relative path answers false instead of failing, so the caller needs no error path for this
    // question.
    EXPECT_EQ(value("doc_is_dir", json { { "path", "relative" } }), json(false));
}

TEST_F(DocCommands, PickAnswersThePathOrNull)
{
    // No file is scripted yet, so the dialog gives nothing; the command answers null and records
    // nothing.
    EXPECT_EQ(value("doc_pick"), json(nullptr));
    EXPECT_EQ(audit_count("data.doc.pick"), 0);
    m_platform->next_open_file = m_data / "chosen.md";
    EXPECT_EQ(value("doc_pick"), json((m_data / "chosen.md").string()));
    // The entry's details are empty, so the chosen path does not reach the audit log.
    EXPECT_EQ(audit_count("data.doc.pick", "details_json = '{}'"), 1);
}

TEST_F(DocCommands, PickOpensAtTheGivenFolderWhenItIsOne)
{
    std::filesystem::create_directory(m_data / "work");
    struct Case {
        json args;
        std::filesystem::path opens_at;
    };
    // Only an existing folder given by its full path is handed to the dialog. Missing, null,
    // vanished, plain file and relative values all open it with an empty folder and do not fail
    // the command.
    const Case cases[] = {
        { json { { "folder", (m_data / "work").string() } }, m_data / "work" },
        { json::object(), {} },
        { json { { "folder", nullptr } }, {} },
        { json { { "folder", (m_data / "gone").string() } }, {} },
        { json { { "folder", (m_data / "a.txt").string() } }, {} },
        { json { { "folder", "work" } }, {} },
    };
    // This file must exist before the loop, or its case would only repeat the one for a missing
    // path.
    std::ofstream(m_data / "a.txt") << "file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        // Cleared for each case, so entry 0 below belongs to the call just made.
        m_platform->open_requests.clear();
        EXPECT_EQ(value("doc_pick", c.args), json(nullptr));
        ASSERT_EQ(m_platform->open_requests.size(), 1U);
        EXPECT_EQ(m_platform->open_requests[0].folder, c.opens_at);
    }
}

using AttachmentCommands = CommandTest;

TEST_F(AttachmentCommands, SavedByUtcTimeWithoutOverwriting)
{
    // 2026-03-07 09:30:05 UTC.
    ids::UtcTime at { std::chrono::sys_days { std::chrono::year { 2026 } / 3 / 7 } + std::chrono::hours(9)
        + std::chrono::minutes(30) + std::chrono::seconds(5) };
    // A view of the constant's own bytes, valid here because png lives as long as the program.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    auto first = commands::attachment_commands::save_image(m_data, bytes, at);
    ASSERT_TRUE(first) << first.error().display();
    // The day names the folder and the time names the file: 09:30:05 becomes "093005". The
    // extension follows from the PNG signature, as no name is passed in.
    EXPECT_EQ(*first, m_data / "attachments" / "2026-03-07" / "pasted-093005.png");
    EXPECT_EQ(files::read_file(*first), Result<std::string>(png));
    // The same second gives the same name, so the second image takes the suffix "-1" and the first
    // file stays.
    EXPECT_EQ(commands::attachment_commands::save_image(m_data, bytes, at).value().filename(), "pasted-093005-1.png");

    struct stat st { };
    ASSERT_EQ(::stat((m_data / "attachments").c_str(), &st), 0);
    // The mask 0077 covers the permissions of group and others, so zero means that only the owner
    // has access. The day folder is checked separately because it is created as a folder of its
    // own.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the attachments folder is private";
    ASSERT_EQ(::stat((m_data / "attachments" / "2026-03-07").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(AttachmentCommands, SaveThroughTheDispatcher)
{
    std::string jpeg = "\xFF\xD8\xFF\xE0 jpeg data";
    auto saved = value("save_attachment", ipc::Bytes(jpeg.begin(), jpeg.end()));
    ASSERT_TRUE(saved.is_string());
    EXPECT_EQ(std::filesystem::path(saved.get<std::string>()).extension(), ".jpg");
    // Doubled braces are literal ones to fmt. The image is 4 + 10 = 14 bytes, so the text compared
    // is {"bytes":14,"kind":"jpg"}.
    EXPECT_EQ(audit_count("data.attachment.save",
                  fmt::format("details_json = '{{\"bytes\":{},\"kind\":\"jpg\"}}'", jpeg.size())),
        1);

    // A JSON body has the wrong type for this command, yet it gives an error with a code and not a
    // rejection.
    EXPECT_EQ(error("save_attachment", json::object()),
        (ipc::CommandError { "invalid-input", "invalid input: expected the image as raw bytes" }));
    EXPECT_EQ(error("save_attachment", ipc::Bytes {}).message,
        "invalid input: attachment size 0 is outside 1..=26214400 bytes");
    // One byte over the limit of 25 * 1024 * 1024 = 26214400. The PNG signature is copied in so
    // that size is the only ground for refusal.
    ipc::Bytes too_big(commands::attachment_commands::max_attachment_bytes + 1, 0);
    std::copy(png.begin(), png.end(), too_big.begin());
    EXPECT_EQ(error("save_attachment", too_big).message,
        "invalid input: attachment size 26214401 is outside 1..=26214400 bytes");
    // The JPEG saved above created this folder, so it must go before the last check can mean
    // anything.
    std::filesystem::remove_all(m_data / "attachments");
    std::string bmp = "BM\x36\x00\x00\x00 bitmap";
    EXPECT_EQ(error("save_attachment", ipc::Bytes(bmp.begin(), bmp.end())).message,
        "invalid input: attachment is not a PNG, JPEG, GIF or WebP image");
    EXPECT_FALSE(std::filesystem::exists(m_data / "attachments")) << "a refused image creates no folder";
}

TEST_F(AttachmentCommands, PickAndOpenFolder)
{
    // No files are scripted yet, which gives an empty list and no audit entry.
    EXPECT_EQ(value("pick_attachments"), json::array());
    EXPECT_EQ(audit_count("data.attachment.pick"), 0);
    m_platform->next_open_files = { "/a/one.txt", "/b/two.png", "/c/three" };
    EXPECT_EQ(value("pick_attachments"), json::array({ "/a/one.txt", "/b/two.png", "/c/three" }));
    // The entry holds the number of files, three, and none of their paths.
    EXPECT_EQ(audit_count("data.attachment.pick", "details_json = '{\"count\":3}'"), 1);

    EXPECT_EQ(value("open_attachments_folder"), json(nullptr));
    // The folder did not exist in this test before, so the command must have created it before
    // opening it.
    EXPECT_TRUE(std::filesystem::is_directory(m_data / "attachments"));
    ASSERT_EQ(m_platform->opened_uris.size(), 1u);
    EXPECT_EQ(m_platform->opened_uris[0], "file://" + (m_data / "attachments").string());
    EXPECT_EQ(audit_count("data.attachment.folder-open"), 1);

    m_platform->open_uri_error = "no file manager";
    EXPECT_EQ(error("open_attachments_folder"),
        (ipc::CommandError { "invalid-input", "invalid input: could not open the folder: no file manager" }));
    // The count stays at one, since a folder that could not be opened is not recorded as opened.
    EXPECT_EQ(audit_count("data.attachment.folder-open"), 1);
}

} // namespace
