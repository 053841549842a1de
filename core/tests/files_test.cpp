/*
 * Checks the file helpers from pure functions up to changes on disk. The first tests cover byte
 * sniffing, names, UTF-8, JSON, URIs and the home folder, and read_document() and read_image()
 * then show several of these rules at work on real files. The last tests replace files through a
 * temporary that is renamed over the target, and look at what is left in the folder after success
 * and after failure. Tests on disk work in temporary folders, with modes and the umask set
 * explicitly where the result depends on them.
 */
#include "core/files.h"

#include "core/tests/support/temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace quorvane;
using namespace quorvane::files;
using quorvane::testing_support::ScopedEnv;
using quorvane::testing_support::TempFolder;

// Later tests append arbitrary bytes to this signature to get an image, since the kind is decided
// from the leading bytes and nothing is decoded.
const std::string png_magic("\x89PNG\r\n\x1a\n", 8);

TEST(FilesSniffImage, MagicNumbers)
{
    struct Case {
        std::string bytes;
        std::optional<ImageKind> kind;
    };
    // Each signature must be complete: seven of the eight PNG bytes or "GIF89" without its "a"
    // give no kind. RIFF is shared by several formats, so the four bytes at offset 8 decide. The
    // length 12 is passed because a plain literal would end at its first NUL.
    const Case cases[] = {
        { png_magic, ImageKind::png },
        { png_magic.substr(0, 7), std::nullopt },
        { "\xFF\xD8\xFF", ImageKind::jpeg },
        { "\xFF\xD8", std::nullopt },
        { "GIF89", std::nullopt },
        { "GIF87a", ImageKind::gif },
        { "GIF89a trailing", ImageKind::gif },
        { std::string("RIFF\0\0\0\0WEBP", 12), ImageKind::webp },
        { std::string("RIFF\0\0\0\0AVI ", 12), std::nullopt },
        { "RIFF1234WEB", std::nullopt },
        { "BM\x36\x00\x00\x00", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(sniff_image(c.bytes), c.kind);
    }
}

TEST(FilesNames, ExtensionAndNameRules)
{
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
    };
    // A dot at the start of a name does not begin an extension, so ".md" has none. A name that is
    // not UTF-8 is shown with a replacement character, but its broken extension becomes empty, so
    // it cannot match a known one.
    const Case cases[] = {
        { "/d/README.MD", "README.MD", "md" },
        { "/d/.md", ".md", "" },
        { "/d/.bashrc", ".bashrc", "" },
        { "/d/archive.tar.GZ", "archive.tar.GZ", "gz" },
        { "/d/noext", "noext", "" },
        { "/", "", "" },
        { "/d/..", "", "" },
        { "/d/bad.\xE9t", "bad.\xEF\xBF\xBDt", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_name_of(c.path), c.name);
        EXPECT_EQ(extension_of(c.path), c.extension);
    }
}

TEST(FilesUtf8, LossyDecodingAndTruncatedEnd)
{
    EXPECT_EQ(utf8_lossy("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8_lossy("a\xE9z"), "a\xEF\xBF\xBDz");
    // A cut three-byte sequence is one replacement character, not two.
    EXPECT_EQ(utf8_lossy("a\xE2\x82z"), "a\xEF\xBF\xBDz");
    // After ED, a byte of A0 or above cannot continue a sequence, so no two of these bytes belong
    // together and each is replaced by itself.
    EXPECT_EQ(utf8_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "surrogates are invalid";
    EXPECT_EQ(check_utf8("ok \xE2\x82\xAC"), Utf8Check::valid);
    // E2 82 could still become a valid character with one more byte, while E9 followed by "z"
    // cannot. The difference lets a sample cut in the middle of a character still count as text.
    EXPECT_EQ(check_utf8("ok \xE2\x82"), Utf8Check::truncated_at_end);
    EXPECT_EQ(check_utf8("ok \xE9z"), Utf8Check::invalid);
}

TEST(FilesJson, ANulByteAnywhereIsAParseError)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string error;
    };
    // The s suffix keeps the bytes after a NUL in the string. The first text is complete JSON
    // before its NUL, so a parser that took the NUL for the end would accept it. Columns count
    // from 1 on each line: the object's 8 bytes put the NUL at column 9.
    const Case cases[] = {
        { "{\"id\":1}\0junk{{{"s, "json error: NUL byte at line 1, column 9" },
        { "\0{}"s, "json error: NUL byte at line 1, column 1" },
        { "{\"a\":\n [1,\0 2]}"s, "json error: NUL byte at line 2, column 5" },
        { "{\"a\":\"x\0y\"}"s, "json error: NUL byte at line 1, column 8" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto parsed = files::parse_json(c.text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().display(), c.error);
    }
    // An escaped NUL is an ordinary character of a string.
    EXPECT_EQ(files::parse_json(R"({"a":"x\u0000y"})").value()["a"], "x\0y"s);
}

TEST(FilesUri, PathBytesOutsideTheSafeSetArePercentEncoded)
{
    EXPECT_EQ(files::file_uri("/tmp/qv-1/attachments"), "file:///tmp/qv-1/attachments");
    // Encoding works on bytes, so the two bytes of "ü" become %C3%BC. Slashes stay, as they
    // separate the folders.
    EXPECT_EQ(files::file_uri("/tmp/a b/\xC3\xBC#%?"), "file:///tmp/a%20b/%C3%BC%23%25%3F");
}

TEST(FilesHome, HomeThenUserProfile)
{
    {
        ScopedEnv home("HOME", "/home/me");
        ScopedEnv profile("USERPROFILE", "/profile");
        EXPECT_EQ(home_folder(), "/home/me");
    }
    {
        ScopedEnv home("HOME", "");
        ScopedEnv profile("USERPROFILE", "/profile");
        EXPECT_EQ(home_folder(), "") << "an empty HOME still counts as set";
    }
    {
        ScopedEnv home("HOME", std::nullopt);
        ScopedEnv profile("USERPROFILE", "/profile");
        EXPECT_EQ(home_folder(), "/profile");
    }
    {
        ScopedEnv home("HOME", std::nullopt);
        ScopedEnv profile("USERPROFILE", std::nullopt);
        EXPECT_EQ(home_folder(), std::nullopt);
    }
}

TEST(FilesPrivate, FoldersBecome0700AndFiles0600WithoutFollowingLinks)
{
    TempFolder dir;
    TempFolder outside;
    const auto tree = dir.mkdir("webview/local/storage");
    const auto file = dir.write("webview/local/storage/db.sqlite", "x");
    const auto target = outside.write("theirs.txt", "y");
    // The starting modes are set by hand because those of new files depend on the umask. Without
    // this, a mode could already be private and the test would prove nothing.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(tree.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    // chmod follows links, so a walk that did not skip this one would change the mode of a file
    // outside the tree.
    std::filesystem::create_symlink(target, dir.path() / "webview" / "link");

    files::make_private_tree(dir.path() / "webview");
    auto mode_of = [](const std::filesystem::path& path) {
        // lstat reports on the path itself instead of a link's target, and the mask 0777 drops the
        // bits for the file type.
        struct stat st { };
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode_of(dir.path() / "webview"), 0700u);
    EXPECT_EQ(mode_of(tree), 0700u);
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(target), 0644u) << "a link's target is not the program's";

    const auto made = dir.path() / "attachments" / "2026-12-16";
    ASSERT_TRUE(files::create_private_folders(made));
    // The folder made on the way must be as private as the last one.
    EXPECT_EQ(mode_of(dir.path() / "attachments"), 0700u);
    EXPECT_EQ(mode_of(made), 0700u);
    // A regular file cannot hold a folder, so this must come back as a failure.
    EXPECT_FALSE(files::create_private_folders(file / "below"));
}

class FilesDocuments : public testing::Test {
protected:
    TempFolder m_dir;
};

TEST_F(FilesDocuments, ClassifiesByContentThenExtension)
{
    // A two-byte character whose first byte is the sample's last byte.
    std::string cut_utf8(8'191, 'a');
    // The sample of 8,192 bytes ends in C3 alone. That is a cut character, not an invalid one, so
    // cut.txt must stay text.
    cut_utf8 += "\xC3\xA9 and more";

    struct Case {
        const char* name;
        std::string bytes;
        DocKind kind;
        bool has_text;
    };
    // Content goes before the name: photo.txt is an image because of its first bytes, and a NUL or
    // invalid UTF-8 makes a .txt unsupported. The extension only chooses between markdown and
    // text, and ".md" has none.
    const Case cases[] = {
        { "empty.txt", "", DocKind::text, true },
        { "README.MD", "# Title\n", DocKind::markdown, true },
        { "notes.mdx", "x", DocKind::markdown, true },
        { ".md", "x", DocKind::text, true },
        { "photo.txt", png_magic + "rest", DocKind::image, false },
        { "nul.txt", std::string("a\0b", 3), DocKind::unsupported, false },
        { "latin1.txt", "caf\xE9s", DocKind::unsupported, false },
        { "cut.txt", cut_utf8, DocKind::text, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = m_dir.write(c.name, c.bytes);
        auto doc = read_document(path);
        ASSERT_TRUE(doc) << doc.error().display();
        EXPECT_EQ(doc->kind, c.kind);
        EXPECT_EQ(doc->text.has_value(), c.has_text);
        if (c.has_text) {
            EXPECT_EQ(*doc->text, utf8_lossy(c.bytes));
        }
        // The size is that of the whole file, also for cut.txt, which is longer than the sample.
        EXPECT_EQ(doc->stat.size, c.bytes.size());
        EXPECT_EQ(doc->name, c.name);
    }
}

TEST_F(FilesDocuments, TextOnlyUpToFiveMebibytes)
{
    // The limit is inclusive. Above it the kind is still worked out, but the text is left empty,
    // so a caller must check text even when kind is DocKind::text.
    auto at_limit = m_dir.write("at-limit.log", std::string(max_document_text_bytes, 'x'));
    auto over = m_dir.write("big.log", std::string(6 * 1024 * 1024, 'x'));
    auto small = read_document(at_limit);
    ASSERT_TRUE(small);
    ASSERT_TRUE(small->text);
    EXPECT_EQ(small->text->size(), max_document_text_bytes);
    auto big = read_document(over);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->kind, DocKind::text);
    EXPECT_FALSE(big->text);
}

TEST_F(FilesDocuments, JsonFormHasItsMembersInOrder)
{
    auto path = m_dir.write("a.md", "hi");
    auto doc = read_document(path);
    ASSERT_TRUE(doc);
    auto json = to_json(*doc);
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string> { "path", "name", "kind", "text", "extension", "stat" }));
    // rfind with position 0 can match only at the start, so this tests the prefix and with it the
    // order of the two members.
    EXPECT_EQ(json["stat"].dump().rfind("{\"size\":2,\"modifiedMs\":", 0), 0u);
    // A time counted in seconds would be about a thousand times smaller and fail here.
    EXPECT_GT(json["stat"]["modifiedMs"].get<std::int64_t>(), 1'600'000'000'000);
    EXPECT_EQ(json["kind"], "markdown");
}

TEST_F(FilesDocuments, FoldersAndMissingFilesFail)
{
    auto folder = m_dir.mkdir("sub");
    // A folder is refused as invalid input by all three functions with the same text, whereas a
    // missing path is an io error that carries the system's message.
    for (auto result : { read_document(folder).error(), read_image(folder).error(), stat_file(folder).error() }) {
        EXPECT_EQ(result.kind, CoreErrorKind::invalid_input);
        EXPECT_EQ(result.text, "not a file");
    }
    auto missing = read_document(m_dir.path() / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), "io");
    EXPECT_NE(missing.error().text.find("No such file or directory"), std::string::npos);
}

TEST_F(FilesDocuments, ImagesAreCappedAndChecked)
{
    auto ok = m_dir.write("ok.png", png_magic + "data");
    EXPECT_EQ(read_image(ok), Result<std::string>(png_magic + "data"));

    auto text = m_dir.write("notes.txt", "hello");
    EXPECT_EQ(read_image(text).error().text, "not a PNG, JPEG, GIF or WebP image");

    // truncate lengthens the file with NUL bytes behind the signature, so a file of any size still
    // counts as PNG without its content being built in memory.
    auto write_sized = [&](const char* name, off_t size) {
        auto path = m_dir.write(name, png_magic);
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    };
    auto at_cap = write_sized("cap.png", static_cast<off_t>(max_image_bytes));
    auto bytes = read_image(at_cap);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), max_image_bytes);
    // One byte over the cap is enough to be refused, although the signature is valid.
    auto over = write_sized("over.png", static_cast<off_t>(max_image_bytes) + 1);
    EXPECT_EQ(read_image(over).error().text, "image is too large to show");
}

TEST_F(FilesDocuments, ReplaceWithTempSwapsTheFileOrLeavesItAndNoTemporary)
{
    auto open_temp
        = [&](const std::string& temp) { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); };
    auto target = m_dir.write("settings.json", "old");
    // The temporary lies in the target's folder because a rename cannot cross file systems.
    std::string temp = (m_dir.path() / ".settings.json.tmp").string();
    int fd = open_temp(temp);
    ASSERT_GE(fd, 0);
    // The call takes over the open descriptor: it writes the text, closes the descriptor and
    // renames, and the caller must not close it again.
    EXPECT_TRUE(replace_with_temp(fd, temp, target, "new"));
    EXPECT_EQ(read_file(target), Result<std::string>("new"));
    EXPECT_FALSE(std::filesystem::exists(temp));
    // F_GETFD fails only on a descriptor that is not open, so -1 proves it was closed. This has to
    // come before the next open, which may be given the same number.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);

    // A rename over a folder that holds a file fails; the folder stays and the temporary goes.
    auto folder = m_dir.path() / "busy";
    m_dir.write("busy/inside", "kept");
    fd = open_temp(temp);
    ASSERT_GE(fd, 0);
    auto failed = replace_with_temp(fd, temp, folder, "new");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, CoreErrorKind::io);
    // The message names the target the caller knows, not the temporary.
    EXPECT_TRUE(failed.error().text.starts_with(folder.string() + ": ")) << failed.error().text;
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(read_file(folder / "inside"), Result<std::string>("kept"));
}

TEST_F(FilesDocuments, ReplaceFileSetsItsModeAndRemovesOnlyTheTemporariesOfWritersGone)
{
    // The child exists only to supply a process id that is no longer in use. It leaves through
    // _exit, so it neither runs the test program's exit handlers nor flushes its buffers a second
    // time.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child still occupies its id and would look like a running
    // writer.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const auto gone = std::to_string(child);
    // The parent of the test program serves as a writer that is still running.
    const auto running = std::to_string(::getppid());
    // A temporary is named with a dot, the target's name, the writer's process id, an optional "-"
    // with a suffix, and ".tmp".
    const std::vector<std::string> stale { ".conf." + gone + ".tmp", ".conf." + gone + "-x1y2z3.tmp" };
    // Each name misses one condition: its writer runs, a letter follows the id directly, ".tmp" is
    // absent, the target is another file, or the leading dot is absent.
    const std::vector<std::string> kept { ".conf." + running + ".tmp", ".conf." + gone + "x.tmp", ".conf." + gone,
        ".other." + gone + ".tmp", "conf." + gone + ".tmp" };
    for (const auto& name : stale)
        m_dir.write(name, "half");
    for (const auto& name : kept)
        m_dir.write(name, "someone else's");

    // Under this umask a file created with 0644 would get 0600, so finding 0644 below shows that
    // the mode is set separately.
    const mode_t old_umask = ::umask(077);
    ASSERT_TRUE(replace_file(m_dir.path() / "conf", "new", 0644));
    ::umask(old_umask);
    EXPECT_EQ(read_file(m_dir.path() / "conf"), Result<std::string>("new"));
    struct stat st { };
    ASSERT_EQ(::stat((m_dir.path() / "conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // What may remain is the kept names and the new file: the stale temporaries are gone, and so
    // is the one used for this write.
    auto expected = kept;
    expected.push_back("conf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);

    // A failing fill leaves the file as it was and no temporary of its own.
    auto failed = replace_file_with(
        m_dir.path() / "conf", 0600, [](int) -> Result<void> { return std::unexpected(CoreError::io("disk full")); });
    // The callback's error reaches the caller unchanged, with no path put in front.
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text, "disk full");
    EXPECT_EQ(read_file(m_dir.path() / "conf"), Result<std::string>("new"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        ++entries;
    EXPECT_EQ(entries, expected.size());
    EXPECT_TRUE(sync_folder(m_dir.path()));
}

} // namespace
