/*
 * Exercises the updater's file helpers on real temporary folders: the pending record, the skip
 * file and the bundle copy. Besides the results, the tests check what a reader or a later start
 * would find on disk: the exact bytes, file modes, link targets and the absence of stray entries
 * after both success and failure.
 */
#include "app/updater/files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/tests/support/temp_folder.h"

namespace quorvane::updater {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact; a file that cannot be opened reads as an empty string.
std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(PendingRecord, WritesTheFixedLayoutAndReadsItBack)
{
    testing_support::TempFolder folder;
    Pending p { "0.1.5", "0.1.6", folder.path() / "rollback" / "install", 0, std::nullopt };
    ASSERT_TRUE(write_pending(folder.path(), p));
    // Pins the bytes: key order, two-space indent, null for absent notes and no newline at the
    // end.
    EXPECT_EQ(read(folder.path() / pending_file),
        "{\n  \"from\": \"0.1.5\",\n  \"to\": \"0.1.6\",\n  \"backup\": \"" + p.backup->string()
            + "\",\n  \"launches\": 0,\n  \"notes\": null\n}");
    EXPECT_EQ(read_pending(folder.path()), p);
}

TEST(PendingRecord, AnythingButAValidRecordReadsAsAbsent)
{
    struct Case {
        std::string text;
        bool valid;
    };
    // Key order and unknown keys don't matter, and backup and notes may be missing or null, but
    // launches is required. It must be a whole number that fits 32 unsigned bits: 4294967296 is
    // 2^32, one past the largest. A wrong type in an optional field, or text after the object,
    // rejects the whole record.
    const std::vector<Case> cases = {
        { R"({"to":"2","from":"1","launches":4,"extra":true})", true },
        { R"({"from":"1","to":"2","launches":1,"backup":null,"notes":"n"})", true },
        { R"({"from":"1","to":"2"})", false },
        { R"({"from":"1","to":"2","launches":-1})", false },
        { R"({"from":"1","to":"2","launches":4294967296})", false },
        { R"({"from":"1","to":"2","launches":1.5})", false },
        { R"({"from":1,"to":"2","launches":1})", false },
        { R"({"from":"1","to":"2","launches":1,"backup":7})", false },
        { R"({"from":"1","to":"2","launches":1} trailing)", false },
        { "[]", false },
        { "", false },
    };
    testing_support::TempFolder folder;
    // No file has been written yet, and that reads the same as a damaged one.
    EXPECT_FALSE(read_pending(folder.path()));
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        folder.write(std::string(pending_file), c.text);
        EXPECT_EQ(read_pending(folder.path()).has_value(), c.valid);
    }
}

TEST(SkipFile, TrimmedAndBlankIsNone)
{
    testing_support::TempFolder folder;
    EXPECT_FALSE(read_skip(folder.path()));
    folder.write(std::string(skip_file), "0.1.6\n");
    EXPECT_EQ(read_skip(folder.path()), "0.1.6");
    // Trimming leaves nothing here, which counts as no skipped version rather than an empty one.
    folder.write(std::string(skip_file), "   \n");
    EXPECT_FALSE(read_skip(folder.path()));
}

TEST(CopyBundle, ReplacesTheTargetKeepingModesAndLinks)
{
    testing_support::TempFolder folder;
    folder.write("src/bin/quorvane", "new");
    // Set explicitly, since the mode of a newly written file depends on the umask.
    fs::permissions(folder.path() / "src/bin/quorvane", fs::perms(0755));
    fs::create_symlink("quorvane", folder.path() / "src/bin/link");
    // Present only in the target, so it shows whether the copy replaces the folder or merges into
    // it.
    folder.write("dst/stale", "old");
    ASSERT_TRUE(copy_bundle(folder.path() / "src", folder.path() / "dst"));
    EXPECT_FALSE(fs::exists(folder.path() / "dst/stale"));
    EXPECT_EQ(read(folder.path() / "dst/bin/quorvane"), "new");
    struct stat st { };
    ASSERT_EQ(::stat((folder.path() / "dst/bin/quorvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // Checks the link itself without following it; a copy of the file it points to would fail
    // here. The relative target must stay as written.
    EXPECT_TRUE(fs::is_symlink(folder.path() / "dst/bin/link"));
    EXPECT_EQ(fs::read_symlink(folder.path() / "dst/bin/link"), "quorvane");
}

TEST(CopyBundle, AFailedCopyLeavesTheTargetAsItWas)
{
    testing_support::TempFolder folder;
    folder.write("src/bin/quorvane", "new");
    // A named pipe is neither a file, a folder nor a link, so the copy fails on a source that also
    // holds a good file.
    ASSERT_EQ(::mkfifo((folder.path() / "src/pipe").c_str(), 0644), 0);
    folder.write("dst/bin/quorvane", "old");
    EXPECT_FALSE(copy_bundle(folder.path() / "src", folder.path() / "dst"));
    EXPECT_EQ(read(folder.path() / "dst/bin/quorvane"), "old");
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, hence the sort. Only the two original folders may
    // remain, so a partial copy left beside the target would show up.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "dst", "src" }));
}

TEST(BookkeepingFiles, AreReplacedWholeLeavingNoTemporaryFile)
{
    testing_support::TempFolder folder;
    // Longer than the new text on purpose: writing over it without truncating would leave its tail
    // after "0.1.7".
    folder.write(std::string(skip_file), "0.1.6 and a longer earlier text");
    ASSERT_TRUE(write_skip(folder.path(), "0.1.7"));
    EXPECT_EQ(read(folder.path() / skip_file), "0.1.7");
    ASSERT_TRUE(write_pending(folder.path(), { "0.1.5", "0.1.7", std::nullopt, 1, std::nullopt }));
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "update-pending.json", "update-skip" }));
    // The folder is not created on demand; the write reports failure instead.
    EXPECT_FALSE(write_skip(folder.path() / "missing", "0.1.7"));
}

TEST(CopyBundle, AMissingSourceIsAnError)
{
    testing_support::TempFolder folder;
    EXPECT_FALSE(copy_bundle(folder.path() / "none", folder.path() / "dst"));
}

} // namespace
} // namespace quorvane::updater
