#include "app/updater/install.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <random>

#include "app/host/update_check.h"
#include "app/tests/updater/updater_fixture.h"
#include "app/updater/files.h"
#include "app/updater/package.h"

namespace quorvane::updater {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every entry below a folder with its kind, mode and content (bytes, or a link's target).
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> out;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        auto status = entry.symlink_status();
        auto mode = std::to_string(static_cast<unsigned>(status.permissions()));
        auto name = entry.path().lexically_relative(root).string();
        if (fs::is_symlink(status))
            out[name] = "link " + fs::read_symlink(entry.path()).string();
        else if (fs::is_directory(status))
            out[name] = "dir " + mode;
        else
            out[name] = "file " + mode + " " + testing_support::read_bytes(entry.path());
    }
    return out;
}

// What interrupted installs and swaps may leave beside a folder.
std::vector<std::string> leftovers_beside(const fs::path& target)
{
    std::vector<std::string> out;
    const auto prefix = "." + target.filename().string() + ".";
    for (auto& entry : fs::directory_iterator(target.parent_path()))
        if (entry.path().filename().string().starts_with(prefix))
            out.push_back(entry.path().filename().string());
    return out;
}

std::string incompressible(std::size_t bytes)
{
    std::mt19937 random(44);
    std::string out(bytes, '\0');
    for (auto& c : out)
        c = static_cast<char>(random());
    return out;
}

class InstallTest : public testing::UpdaterTest {
protected:
    // The folder packed as the release package, as bytes.
    std::string pack(const fs::path& from)
    {
        auto out = folder.path() / "package.tar.gz";
        EXPECT_TRUE(testing_support::run_shell(
            testing_support::shell_quote((testing_support::source_dir() / "scripts/pack-release").string()) + " "
            + testing_support::shell_quote(from.string()) + " " + testing_support::shell_quote(out.string())));
        return testing_support::read_bytes(out);
    }

    static Release release_of(const std::string& version)
    {
        Release r;
        r.version = version;
        r.notes = "Faster folds";
        return r;
    }

    void install_package(const host::App& on, const std::string& bytes)
    {
        updater::install(on, audit::Actor::user(), release_of("0.2.0"),
            { reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() });
    }

    // A failed install: the status and the audit say so, the program is as it was, and nothing is
    // left beside it.
    void expect_refused(const std::map<std::string, std::string>& before, const std::string& message)
    {
        auto last = statuses().back();
        EXPECT_EQ(last["state"], "failed");
        EXPECT_EQ(last["stage"], "install");
        EXPECT_NE(last["message"].get<std::string>().find(message), std::string::npos) << last.dump();
        EXPECT_EQ(update_audits().back().outcome, "error");
        EXPECT_EQ(snapshot(install), before);
        EXPECT_EQ(leftovers_beside(install), std::vector<std::string> {});
        EXPECT_FALSE(fs::exists(data_dir / pending_file));
        EXPECT_FALSE(fs::exists(data_dir / rollback_folder / install.filename())) << "the copy for a rollback";
    }
};

// A package the disk cannot take, or a signed one that would reach outside itself, fails the
// install and leaves the program as it was.
TEST_F(InstallTest, APackageTheDiskCannotTakeOrThatReachesOutsideFails)
{
    use_config();
    // Does not compress, so the package and the disk hold all of it.
    folder.write("release/lib/quorvane/quorvane-page.so", incompressible(3 << 20));
    const auto before = snapshot(install);

    struct Case {
        std::string name;
        std::function<std::string()> package;
        std::string message;
        std::function<void()> during = [] {};
    };
    // The sizes of the headers are believed before the data: 1 PiB is claimed and never sent.
    const auto claims_a_petabyte = [&] {
        static const char* script = R"PY(
import io, sys, tarfile
with tarfile.open(sys.argv[1], "w:gz") as tar:
    for name in ["bin/quorvane", "bin/quorvane-memory", "quorvane.install"]:
        info = tarfile.TarInfo(name)
        info.size, info.mode = 3, 0o755
        tar.addfile(info, io.BytesIO(b"x\n\n"))
    huge = tarfile.TarInfo("lib/huge")
    huge.size = 1 << 50
    tar.addfile(huge)
)PY";
        auto out = folder.path() / "huge.tar.gz";
        EXPECT_TRUE(testing_support::run_shell(
            "python3 -c " + testing_support::shell_quote(script) + " " + testing_support::shell_quote(out.string())));
        return testing_support::read_bytes(out);
    };
    const auto links_out = [&] {
        fs::remove(release / "bin/quorvane");
        fs::create_symlink("/bin/sh", release / "bin/quorvane");
        auto bytes = pack(release);
        fs::remove(release / "bin/quorvane");
        make_install_folder("release", "0.2.0");
        return bytes;
    };
    // Writes beyond 1 MiB fail as on a full disk (EFBIG rather than ENOSPC, the same path).
    rlimit limited { 1 << 20, RLIM_INFINITY };
    const std::vector<Case> cases = {
        { "headers claim more than the disk holds", claims_a_petabyte, "not enough disk space" },
        { "a link out of the package", links_out, "a link that leaves it: bin/quorvane -> /bin/sh" },
        { "writes fail part way", [&] { return pack(release); },
            "cannot write lib/quorvane/quorvane-page.so: File too large",
            [&] { ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = c.package();
        rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
        c.during();
        install_package(app, bytes);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        ::signal(SIGXFSZ, old_handler);
        expect_refused(before, c.message);
    }
}

// A real small file system where the test may mount one (root with the right to): the free-space
// check refuses before anything is written.
TEST_F(InstallTest, ASmallFileSystemIsRefusedBeforeExtracting)
{
    auto small = folder.mkdir("small");
    if (::mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno)
                     << " (the file-size limit covers a full disk)";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount { small };
    install = make_install_folder("small/install", "0.1.5");
    config.executable = install / "bin/quorvane";
    use_config();
    folder.write("release/lib/quorvane/quorvane-page.so", incompressible(3 << 20));
    const auto before = snapshot(install);
    install_package(app, pack(release));
    expect_refused(before, "not enough disk space: the update needs ");
}

// The install killed before each of its renames (the backup's, the install folder's, the pending
// record's), with the exchange and with the two-rename swap of file systems without it; then a
// start settles what was left.
TEST_F(InstallTest, AKillAtAnyRenameLeavesAProgramThatTheNextStartSettles)
{
    use_config();
    const auto package = pack(release);
    const auto backup = data_dir / rollback_folder / "install";
    for (bool two_renames : { false, true }) {
        // backup and install folder: one exchange each, or aside and into place each; pending.
        const int renames = two_renames ? 5 : 3;
        for (int kill_at = 1; kill_at <= renames + 1; ++kill_at) {
            SCOPED_TRACE(fmt::format("{} renames, killed before rename {}", renames, kill_at));
            fs::remove_all(install);
            fs::remove_all(data_dir / rollback_folder);
            fs::remove(data_dir / pending_file);
            make_install_folder("install", "0.1.5");
            make_install_folder("data/rollback/install", "0.1.4"); // an earlier backup

            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Its own connection: one made before a fork is not used after it.
                auto db = store::database::open_app_database(data_dir);
                if (!db)
                    ::_exit(3);
                auto states = std::make_shared<ipc::States>();
                states->manage<app::AppState>(std::make_shared<app::AppState>(data_dir, "0.1.5", std::move(*db)));
                states->manage<UpdaterState>(std::make_shared<UpdaterState>());
                states->manage<UpdaterConfig>(std::make_shared<UpdaterConfig>(config));
                host::testing::FakePlatform shell;
                use_two_rename_swap_for_tests(two_renames);
                int seen = 0;
                set_rename_hook_for_tests([&](std::string_view) {
                    if (++seen == kill_at)
                        ::kill(::getpid(), SIGKILL);
                });
                install_package(host::App { states, &shell }, package);
                ::_exit(seen == renames ? 0 : 4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (kill_at <= renames)
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            else
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

            host::settle_interrupted_update(config.executable, data_dir);

            ASSERT_TRUE(package::check_install_folder(install));
            auto version = testing_support::read_bytes(install / "quorvane.install");
            auto ran = testing_support::run_shell(testing_support::shell_quote((install / "bin/quorvane").string()));
            ASSERT_TRUE(ran);
            EXPECT_EQ(*ran, version);
            EXPECT_EQ(testing_support::read_bytes(install / "bin/quorvane-memory"),
                "memory " + version.substr(0, version.size() - 1));
            if (kill_at > renames) {
                EXPECT_EQ(version, "0.2.0\n");
            }
            // Whenever the new program is in place, it has the record to check its health by.
            if (version == "0.2.0\n") {
                EXPECT_EQ(read_pending(data_dir).value_or(Pending {}).to, "0.2.0");
            }
            EXPECT_EQ(leftovers_beside(install), std::vector<std::string> {});
            EXPECT_EQ(leftovers_beside(backup), std::vector<std::string> {});
            EXPECT_TRUE(fs::is_regular_file(backup / "bin/quorvane"));
        }
    }
}

// Start-up removes what interrupted installs left, and keeps the backup.
TEST_F(InstallTest, StartUpRemovesStaleStagingAndSetAsideFolders)
{
    const auto backup = data_dir / rollback_folder / "install";
    make_install_folder("data/rollback/install", "0.1.4");
    make_install_folder(".install.staging-a1b2c3", "0.2.0");
    folder.mkdir(".install.old-d4e5f6");
    folder.mkdir("data/rollback/.install.copy-g7h8i9");
    folder.mkdir(".install.staging-unrelated");
    const auto before = snapshot(install);
    host::settle_interrupted_update(config.executable, data_dir);
    EXPECT_EQ(leftovers_beside(install), std::vector<std::string> { ".install.staging-unrelated" });
    EXPECT_EQ(leftovers_beside(backup), std::vector<std::string> {});
    EXPECT_EQ(snapshot(install), before);
    EXPECT_EQ(testing_support::read_bytes(backup / "quorvane.install"), "0.1.4\n");
}

} // namespace
} // namespace quorvane::updater
