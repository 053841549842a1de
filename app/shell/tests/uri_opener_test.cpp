/*
 * Runs open_with_default_handler against real GIO, with a desktop entry and a shell script
 * standing in for the user's file manager. The script writes its argument to a file, and the test
 * waits for that file and compares it with the folder asked for. The environment and the handler's
 * files must be in place before the first launch.
 */
#include "app/shell/uri_opener.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/files.h"
#include "core/tests/support/temp_folder.h"

namespace quorvane::shell {
namespace {

namespace fs = std::filesystem;

// The real GIO opener, with a default handler for folders that only notes what it was given.
TEST(UriOpener, OpensAFolderThroughItsFileUri)
{
    testing_support::TempFolder tmp;
    // The XDG variables point below this folder, so GIO finds the handler written here and not one
    // the user has installed.
    const fs::path root = tmp.path();
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root / "none").c_str(), 1);
    const fs::path noted = root / "opened";
    // The rename makes the finished file appear in one step, so the wait below never reads a
    // half-written argument.
    const fs::path script = tmp.write("opener.sh",
        "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted.string() + ".part' && mv '" + noted.string() + ".part' '"
            + noted.string() + "'\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    tmp.write("data/applications/qv-test-folder-opener.desktop",
        "[Desktop Entry]\nType=Application\nName=Folder opener of the tests\nExec=" + script.string()
            + " %u\nMimeType=inode/directory;\nNoDisplay=true\n");
    tmp.write("config/mimeapps.list", "[Default Applications]\ninode/directory=qv-test-folder-opener.desktop\n");
    // The space has to be escaped in a URI (%20), so the final comparison also covers encoding and
    // decoding.
    const fs::path folder = root / "attach ments";
    fs::create_directories(folder);

    std::string error;
    EXPECT_FALSE(open_with_default_handler(folder.string(), error)) << "GIO takes URIs, not paths";

    error.clear();
    ASSERT_TRUE(open_with_default_handler(files::file_uri(folder), error)) << error;
    // A successful launch does not mean the handler has finished, hence the polling.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(noted) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(noted)) << "the folder's handler never ran";
    std::ifstream in(noted);
    std::string given((std::istreambuf_iterator<char>(in)), {});
    // GIO hands a local file to its handler as a path or as a URI.
    if (given.starts_with("file://")) {
        gchar* path = g_filename_from_uri(given.c_str(), nullptr, nullptr);
        ASSERT_NE(path, nullptr) << given;
        given = path;
        g_free(path);
    }
    EXPECT_EQ(fs::path(given), folder);
}

} // namespace
} // namespace quorvane::shell
