/*
 * Checks that a good package unpacks into a usable install folder and that a bad one is refused.
 * Archives are built in a temporary folder from a short JSON list, read back as bytes, and handed
 * to the updater as a view of those bytes. The tests then look at the disk and at the wording of
 * errors, so a changed message breaks them. Building an archive needs python3 on the machine.
 */
#include "app/updater/package.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/tests/support/release_server.h"
#include "core/tests/support/temp_folder.h"

namespace quorvane::updater::package {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A gzip tar made by Python's tarfile from [name, type, mode, link] entries (type "file", "dir",
// "symlink" or "fifo"), as bytes.
std::string make_archive(const fs::path& where, const json& entries)
{
    // The modes arrive as decimal numbers, because JSON has no octal: 0755 is sent as 493, which
    // tarfile takes as the same bits. A file gets ten bytes of data, so its size in the header is
    // not zero; other kinds carry none.
    static const char* script = R"PY(
import io, json, sys, tarfile
kinds = {"file": tarfile.REGTYPE, "dir": tarfile.DIRTYPE, "symlink": tarfile.SYMTYPE,
         "fifo": tarfile.FIFOTYPE}
with tarfile.open(sys.argv[1], "w:gz") as tar:
    for name, kind, mode, link in json.loads(sys.argv[2]):
        info = tarfile.TarInfo(name)
        info.type, info.mode, info.linkname = kinds[kind], mode, link
        data = b"#!/bin/sh\n" if kind == "file" else b""
        info.size = len(data)
        tar.addfile(info, io.BytesIO(data) if data else None)
)PY";
    auto archive = where / "package.tar.gz";
    // All three arguments are quoted for the shell, since the script holds quotes and newlines. A
    // later call with the same folder writes over the archive, so callers keep the returned bytes,
    // not the path.
    EXPECT_TRUE(testing_support::run_shell("python3 -c " + testing_support::shell_quote(script) + " "
        + testing_support::shell_quote(archive.string()) + " " + testing_support::shell_quote(entries.dump())));
    return testing_support::read_bytes(archive);
}

app::Attempt<void> extract_text(const std::string& bytes, const fs::path& into)
{
    return extract({ reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() }, into);
}

TEST(Package, ExtractsAnInstallFolderWithPlainModesAndLinksInside)
{
    testing_support::TempFolder folder;
    // The bin and lib folders have no entries of their own, so extract has to create them. Modes
    // come down to two: 04755, 0777 and 01777 end as 0755, while 0666 and 02644 end as 0644.
    auto bytes = make_archive(folder.path(),
        json::array({
            { "./", "dir", 0755, "" },
            { "./bin/quorvane", "file", 04755, "" },
            { "./bin/quorvane-memory", "file", 0777, "" },
            { "./lib/quorvane/quorvane-page.so", "file", 0666, "" },
            { "./share", "dir", 01777, "" },
            { "./share/notes", "file", 02644, "" },
            { "./bin/qv", "symlink", 0777, "quorvane" },
            { "./bin/page", "symlink", 0777, "../lib/./quorvane/quorvane-page.so" },
            { "./quorvane.install", "file", 0644, "" },
        }));
    auto into = folder.mkdir("staging");
    ASSERT_TRUE(extract_text(bytes, into));
    EXPECT_TRUE(check_install_folder(into));
    for (auto [name, mode] :
        std::vector<std::pair<std::string, unsigned>> { { "bin/quorvane", 0755 }, { "bin/quorvane-memory", 0755 },
            { "lib/quorvane/quorvane-page.so", 0644 }, { "share", 0755 }, { "share/notes", 0644 } }) {
        struct stat st { };
        ASSERT_EQ(::stat((into / name).c_str(), &st), 0) << name;
        // The mask 07777 keeps the setuid, setgid and sticky bits in the comparison, so one left
        // over from the archive fails the test; 0777 would hide it.
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
    }
    EXPECT_EQ(fs::read_symlink(into / "bin/qv"), "quorvane");
    EXPECT_EQ(testing_support::read_bytes(into / "bin/page"), "#!/bin/sh\n");
}

TEST(Package, RefusesEntriesThatWouldLandOutsideTheFolder)
{
    struct Case {
        std::string name;
        json entries;
        std::string message;
    };
    const std::vector<Case> cases = {
        { "dot-dot", json::array({ { "../outside", "file", 0644, "" } }), "\"..\"" },
        // An absolute name aimed into the test's own folder, so that a fault cannot write elsewhere.
        { "absolute", json::array({ { "@OUTSIDE@/absolute-entry", "file", 0644, "" } }), "absolute" },
        { "through a link",
            json::array({ { "escape", "symlink", 0777, "@OUTSIDE@" }, { "escape/planted", "file", 0644, "" } }), "" },
        { "special file", json::array({ { "pipe", "fifo", 0644, "" } }), "special file" },
        { "link to an absolute path", json::array({ { "bin/quorvane", "symlink", 0777, "/bin/sh" } }),
            "a link that leaves it: bin/quorvane -> /bin/sh" },
        { "link climbing above the package", json::array({ { "bin/up", "symlink", 0777, "../../x" } }),
            "a link that leaves it" },
        // "here/.." is the package's parent once "here" is a link to ".".
        { "link climbing through a link",
            json::array({ { "here", "symlink", 0777, "." }, { "out", "symlink", 0777, "here/../x" } }),
            "a link that leaves it: out -> here/../x" },
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        auto outside = folder.mkdir("outside");
        auto text = c.entries.dump();
        // Swaps the nine-character placeholder for the real folder, which is known only now.
        // Working on the JSON text covers names and link targets alike.
        for (std::size_t at; (at = text.find("@OUTSIDE@")) != std::string::npos;)
            text.replace(at, 9, outside.string());
        auto bytes = make_archive(folder.path(), json::parse(text));
        // One level deeper than the temporary folder, so that ../outside would land at
        // staging/outside, where the check below can see it.
        auto into = folder.mkdir("staging/inner");
        auto result = extract_text(bytes, into);
        ASSERT_FALSE(result);
        // An empty message is found in any text, so the case through a link asks only for some
        // error.
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_FALSE(fs::exists(folder.path() / "staging/outside"));
        EXPECT_FALSE(fs::exists(outside / "absolute-entry"));
    }
}

TEST(Package, AFolderWithoutTheProgramsOrTheMarkerIsNoInstallFolder)
{
    testing_support::TempFolder folder;
    folder.write("bin/quorvane", "");
    EXPECT_EQ(check_install_folder(folder.path()).error(), "the package has no bin/quorvane-memory");
    folder.write("bin/quorvane-memory", "");
    EXPECT_EQ(check_install_folder(folder.path()).error(), "the package has no quorvane.install");
}

TEST(Package, RoomIsCheckedFromTheHeadersWithAMargin)
{
    testing_support::TempFolder folder;
    auto bytes = make_archive(folder.path(), json::array({ { "bin/quorvane", "file", 0755, "" } }));
    std::span<const std::uint8_t> archive { reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() };
    EXPECT_TRUE(check_room(archive, std::uint64_t(1) << 30));
    // With exactly the margin free even one small file is refused, because the margin comes on top
    // of what the entries need. Sizes are rounded up to whole megabytes, hence 9 against 8.
    auto refused = check_room(archive, room_margin);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "not enough disk space: the update needs 9 MB, 8 MB are free");

    // The whole need, not the sum up to the first entry too many: 300 entries of a block for their
    // data and one for themselves, and a 32nd more.
    auto many = json::array();
    for (int n = 0; n < 300; ++n)
        many.push_back({ fmt::format("lib/{}", n), "file", 0644, "" });
    auto big = make_archive(folder.path(), many);
    auto short_of_room = check_room({ reinterpret_cast<const std::uint8_t*>(big.data()), big.size() }, room_margin);
    ASSERT_FALSE(short_of_room);
    EXPECT_EQ(short_of_room.error(), "not enough disk space: the update needs 11 MB, 8 MB are free");
}

TEST(Package, ATruncatedArchiveFails)
{
    testing_support::TempFolder folder;
    auto bytes = make_archive(folder.path(), json::array({ { "bin/quorvane", "file", 0755, "" } }));
    // Half the bytes still begin with a good gzip header, so the failure has to come from reading
    // on to the missing end.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(extract_text(bytes, folder.mkdir("staging")));
}

} // namespace
} // namespace quorvane::updater::package
