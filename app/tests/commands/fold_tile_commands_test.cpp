/*
 * Checks how a fold's finished work is found, run, built as a tile and installed. Tests of a fold
 * make it through the engine, commit files to its integration worktree and set its rows by SQL,
 * then call the commands by name; the plan and build functions are also called directly on
 * temporary folders. The build tests put fake package managers on the login shell's PATH, so a log
 * shows which calls were made. The fold has to be made before anything uses its folder or slug,
 * and work counts as brought in after both a row change and a git merge.
 */
#include "app/commands/fold_commands.h"
#include "app/commands/fold_tile_commands.h"
#include "app/tests/commands/fold_test_support.h"
#include "core/files.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
namespace tiles = commands::fold_tile_commands;

// Holds one open memory connection and one fold for a test. The fold starts empty, so each test
// assigns the result of make_fold() before it calls integration(), merge() or plan().
class FoldTry : public FoldRecordsTest {
public:
    void SetUp() override
    {
        FoldRecordsTest::SetUp();
        // The tests reach the commands by name, so they are registered here, before a test body
        // runs.
        tiles::register_commands(m_dispatcher);
        conn = memory();
    }

    std::filesystem::path integration() const { return std::filesystem::path(fold.folder) / "wt" / "_integration"; }

    // Commits the files in the integration worktree and marks the task merged with that commit.
    void merge(int seq, const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [path, text] : files)
            write(integration() / path, text);
        auto sha = Files::commit_all(integration(), "task " + std::to_string(seq));
        // The fold id is bound as ?1, while the commit and seq are joined into the text. An UPDATE
        // that matches no row is no error in SQL, so seq must be that of a task made by
        // make_fold(), counted from 1 in the order of the titles.
        sql(conn,
            "UPDATE fold_tasks SET status = 'merged', merged_sha = '" + sha
                + "' WHERE fold_id = ?1 AND seq = " + std::to_string(seq),
            fold.id);
    }

    json plan() { return value("fold_try", json { { "key", fold.slug } }); }

    store::sqlite::Connection conn;
    fold::Fold fold;
};

TEST_F(FoldTry, TheMostChangedProjectFolderWins)
{
    fold = make_fold(conn, { "one", "two", "three", "four" });
    const auto base = integration();
    // With no task merged yet there is no changed folder to choose, so the plan falls back to the
    // worktree's root with an unknown kind and no command.
    EXPECT_EQ(plan(),
        (json { { "dir", base.string() }, { "command", nullptr }, { "inYourFolder", false }, { "tile", nullptr },
            { "kind", "unknown" } }));

    merge(1,
        { { "web/package.json", R"({"scripts": {"dev": "vite"}})" }, { "web/src/a.js", "a" },
            { "server/Cargo.toml", "[package]" } });
    merge(2, { { "web/src/b.js", "b" }, { "server/src/main.rs", "fn main() {}" } });
    // Over both tasks web has three changed files (package.json, a.js, b.js) and server has two
    // (Cargo.toml, main.rs), so web wins. Files below src count for the folder above them that
    // holds the project's marker file.
    auto first = plan();
    EXPECT_EQ(first["dir"], (base / "web").string());
    EXPECT_EQ(first["kind"], "node");
    EXPECT_EQ(first["command"], "npm install && npm run dev -- --open");

    // Nested projects with one change each: the deeper one; an unmarked folder counts for its
    // nearest marked ancestor.
    merge(3,
        { { "lib/package.json", "{}" }, { "lib/inner/package.json", "{}" }, { "lib/docs/x.md", "x" },
            { "lib/inner/y.js", "y" } });
    // Without this, web would still lead with its three files. Once tasks 1 and 2 are dropped,
    // task 3 alone counts: lib and lib/inner each have a package.json and one other file, and the
    // tie goes to the deeper folder.
    sql(conn, "UPDATE fold_tasks SET status = 'dropped' WHERE fold_id = ?1 AND seq IN (1, 2)", fold.id);
    EXPECT_EQ(plan()["dir"], (base / "lib/inner").string());

    // Three plans were asked for and each is audited, but just the web one is known: the first had
    // no merged work, and the package.json in lib/inner is an empty object with no script to run.
    EXPECT_EQ(audit_count("ui.fold.try"), 3);
    EXPECT_EQ(audit_count("ui.fold.try",
                  "details_json = '{\"fold\":\"" + fold.slug + "\",\"inYourFolder\":false,\"known\":true}'"),
        1);
}

TEST_F(FoldTry, AfterBringingInTheDirIsTheUsersCheckout)
{
    fold = make_fold(conn, { "one" });
    merge(1, { { "site/index.html", "<p>hi</p>" } });
    // The row says that the work was brought in, and the merge below puts the files into the
    // user's checkout. The plan needs both: the row to look in the checkout, the files to find
    // site there.
    sql(conn, "UPDATE folds SET brought_in_at = '2026-01-01T00:00:00.000Z' WHERE id = ?1", fold.id);
    git(repo, { "merge", "-q", "--ff-only", fold.integration_branch });
    auto answer = plan();
    // The answer holds the resolved path, so the expected one goes through canonical() too; the
    // two would differ if the temporary folder were reached through a link.
    EXPECT_EQ(answer["dir"], (std::filesystem::canonical(repo) / "site").string());
    EXPECT_EQ(answer["inYourFolder"], true);
    EXPECT_EQ(answer["kind"], "static");
    EXPECT_EQ(answer["command"], "python3 -m http.server 8000 --bind 127.0.0.1");
    EXPECT_EQ(error("fold_try", json { { "key", "nothing-here" } }).code, "not-found");
}

// Plans folders directly, without a fold or a database, so each rule can be seen with just the
// files it depends on.
TEST(FoldTryPlan, KindAndCommandOfAFolder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool node_modules_folder;
        std::string kind;
        json command;
        json tile;
    };
    // The lock file picks the package manager, and npm is used without one. A missing node_modules
    // folder puts an install in front, and a plain file of that name doesn't count as one. A dev
    // script has to be text, while a start script of 1 is still accepted. Vite gets --open, which
    // npm passes on to the script only after a separate "--". A tile with a usable id comes before
    // package.json, and an unreadable or scriptless package.json lets the next kind be tried.
    const Case cases[] = {
        { "vite with pnpm, nothing installed",
            { { "package.json", R"({"scripts": {"dev": "vite --port 3"}})" }, { "pnpm-lock.yaml", "" } }, false, "node",
            "pnpm install && pnpm run dev --open", nullptr },
        { "vite with npm, installed", { { "package.json", R"({"scripts": {"dev": "vite"}})" } }, true, "node",
            "npm run dev -- --open", nullptr },
        { "plain dev with bun", { { "package.json", R"({"scripts": {"dev": "node s.js"}})" }, { "bun.lock", "" } },
            true, "node", "bun run dev", nullptr },
        { "start with yarn", { { "package.json", R"({"scripts": {"start": 1}})" }, { "yarn.lock", "" } }, false, "node",
            "yarn install && yarn start", nullptr },
        { "dev not a text, start there", { { "package.json", R"({"scripts": {"dev": [], "start": "x"}})" } }, true,
            "node", "npm start", nullptr },
        { "node_modules as a file", { { "package.json", R"({"scripts": {"start": "x"}})" }, { "node_modules", "" } },
            false, "node", "npm install && npm start", nullptr },
        { "no scripts but cargo", { { "package.json", R"({"scripts": {}})" }, { "Cargo.toml", "" } }, false, "rust",
            "cargo run", nullptr },
        { "broken package.json, a site", { { "package.json", "{" }, { "index.html", "" } }, false, "static",
            "python3 -m http.server 8000 --bind 127.0.0.1", nullptr },
        { "a tile", { { "tile.json", R"({"id": "dev.clock"})" }, { "package.json", R"({"scripts": {"dev": "x"}})" } },
            false, "tile", nullptr, "dev.clock" },
        { "a tile id with a capital", { { "tile.json", R"({"id": "Dev.clock"})" } }, false, "unknown", nullptr,
            nullptr },
        { "a tile id starting with a dot", { { "tile.json", R"({"id": ".clock"})" } }, false, "unknown", nullptr,
            nullptr },
        { "nothing known", { { "README", "" } }, false, "unknown", nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        for (const auto& [file, text] : c.files)
            dir.write(file, text);
        if (c.node_modules_folder)
            std::filesystem::create_directory(dir.path() / "node_modules");
        // The second value passed in comes back as inYourFolder; it is false for each case, so
        // that field never depends on the files.
        auto plan = json(tiles::try_plan({ dir.path(), false }));
        EXPECT_EQ(plan,
            (json { { "dir", dir.str() }, { "command", c.command }, { "inYourFolder", false }, { "tile", c.tile },
                { "kind", c.kind } }));
    }
    // Both sides of the length limit for an id: 101 characters give no id, 100 are accepted. The
    // second write replaces the same tile.json.
    TempFolder long_id;
    long_id.write("tile.json", "{\"id\": \"" + std::string(101, 'a') + "\"}");
    EXPECT_EQ(tiles::read_tile_id(long_id.path()), std::nullopt);
    long_id.write("tile.json", "{\"id\": \"" + std::string(100, 'a') + "\"}");
    EXPECT_EQ(tiles::read_tile_id(long_id.path()), std::string(100, 'a'));
    // The folder holds a tile.json and no lock file, so the default manager is returned.
    EXPECT_EQ(tiles::package_manager(long_id.path()), "npm");
}

// A package manager that logs its arguments: "install" makes node_modules (or fails when the
// folder holds fail-install); "run build" writes to standard error, prints noise.txt, writes
// main.js (or fails with fail-build), or with sleep-build starts a child and waits for ever. The
// login shell finds it through ~/.profile, as version managers put theirs on PATH.
class TileBuilds : public FoldTry {
public:
    void SetUp() override
    {
        FoldTry::SetUp();
        // A plain POSIX shell reads ~/.profile when it starts as a login shell, which is how the
        // fake managers get onto PATH whatever shell the machine's user has.
        env.set("SHELL", "/bin/sh");
        log = tmp.path() / "pm.log";
        const auto bin = tmp.path() / "bin";
        // Both names get the same script, which logs the name it was started under; that tells an
        // npm call from a pnpm call in the log.
        for (const char* pm : { "npm", "pnpm" }) {
            write(bin / pm,
                "#!/bin/sh\nprintf '%s %s\\n' \"$(basename \"$0\")\" \"$*\" >> '" + log.string()
                    + "'\n"
                      "case \"$1\" in\n"
                      "install) [ -e fail-install ] && exit 4; mkdir -p node_modules ;;\n"
                      "run) if [ -e sleep-build ]; then sleep 300 & echo $! > child.pid; echo started; wait; fi\n"
                      "  echo warn >&2; [ -e noise.txt ] && cat noise.txt; [ -e fail-build ] && exit 3\n"
                      "  printf 'export default function (qv) {}\\n' > main.js; echo built ;;\n"
                      "esac\n");
            std::filesystem::permissions(bin / pm, std::filesystem::perms::owner_all);
        }
        // The fake folder goes in front of the old PATH, so it hides a real npm or pnpm, while
        // basename, mkdir, cat and sleep are still found behind it.
        write(home / ".profile", "PATH='" + bin.string() + "':$PATH; export PATH\n");
    }

    // Returns the calls logged since the last time and deletes the log, so each check sees just
    // its own builds. When no manager ran there is no log file, which reads as empty text.
    std::string calls()
    {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(log);
        return text;
    }

    // A tile folder with a build script and the given extra files.
    static void tile_folder(const std::filesystem::path& dir, const std::string& id = "acme.clock")
    {
        write(dir / "tile.json", "{\"id\": \"" + id + "\", \"version\": \"1.0.0\"}");
        write(dir / "package.json", R"({"scripts": {"build": "anything"}})");
    }

    // Puts SHELL back when the test object is destroyed, so the change doesn't reach the next
    // test.
    EnvChanges env;
    std::filesystem::path log;
};

TEST_F(TileBuilds, InstallThenBuildWithTheLogsEnd)
{
    TempFolder dir;
    tile_folder(dir.path());
    // "a", 5000 two-byte characters, "b": the cut falls inside a character.
    std::string noise = "a";
    for (int i = 0; i < 5000; ++i)
        noise += "\xC3\xA9";
    dir.write("noise.txt", noise + "b");
    auto first = tiles::build_tile(dir.path());
    EXPECT_TRUE(first.ok) << first.log;
    EXPECT_EQ(first.command, "npm install && npm run build");
    EXPECT_EQ(calls(), "npm install\nnpm run build\n");
    // "warn\n", the noise and "built\n" are 10,013 bytes; byte 4,013 continues a character.
    EXPECT_EQ(first.log.size(), 3u + 5'999u);
    EXPECT_TRUE(first.log.starts_with("\xE2\x80\xA6\xC3\xA9"));
    // The literal is split because a hex escape takes in each hex digit that follows, and "b" is
    // one: written together, \xA9b would be a single escape.
    EXPECT_TRUE(first.log.ends_with("\xC3\xA9"
                                    "b"
                                    "built\n"));

    std::filesystem::remove(dir.path() / "noise.txt");
    // The first build's install made node_modules, so this one goes straight to the build. Its
    // short log comes back uncut, with standard error and standard output in the order they were
    // written.
    auto second = tiles::build_tile(dir.path());
    EXPECT_EQ(
        json(second.to_json()), (json { { "ok", true }, { "command", "npm run build" }, { "log", "warn\nbuilt\n" } }))
        << "node_modules is there now";
    EXPECT_EQ(calls(), "npm run build\n");

    TempFolder locked;
    tile_folder(locked.path());
    locked.write("pnpm-lock.yaml", "");
    locked.write("fail-install", "");
    auto failed = tiles::build_tile(locked.path());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.command, "pnpm install && pnpm run build");
    EXPECT_EQ(calls(), "pnpm install\n") << "a failed install stops the build";
}

// Having nothing to build is a success with no command, not a failure. The empty entry stands for
// a folder without package.json; the others are broken JSON, no build script, a build that isn't
// text and scripts that aren't an object.
TEST_F(TileBuilds, NothingToBuild)
{
    for (const char* package :
        { "", "{", R"({"scripts": {"dev": "x"}})", R"({"scripts": {"build": 1}})", R"({"scripts": "build"})" }) {
        SCOPED_TRACE(package);
        TempFolder dir;
        if (*package)
            dir.write("package.json", package);
        EXPECT_EQ(json(tiles::build_tile(dir.path()).to_json()),
            (json { { "ok", true }, { "command", nullptr }, { "log", "" } }));
    }
    // The answers alone wouldn't show that no package manager was started; the empty log does.
    EXPECT_EQ(calls(), "");
}

TEST_F(TileBuilds, AHangingBuildIsKilledWithItsChildren)
{
    TempFolder dir;
    tile_folder(dir.path());
    // With node_modules in place no install is run, so the build itself uses up the time limit.
    dir.mkdir("node_modules");
    dir.write("sleep-build", "");
    // Long enough for a loaded machine to start the build's shell and let it print, short of the
    // product's own limit: the build never ends, so the test takes all of it.
    auto hung = tiles::build_tile(dir.path(), std::chrono::seconds(10));
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.log, "started\n") << "the output so far is kept";
    // The script wrote down the id of its background sleep. That sleep lasts 300 seconds, far
    // longer than this test, so if it is gone it was killed and didn't end by itself.
    std::ifstream pid_file(dir.path() / "child.pid");
    pid_t child = 0;
    ASSERT_TRUE(pid_file >> child);
    // Killed with the group; its new parent may take a moment to reap it.
    bool gone = false;
    // Waits at most 100 times 50 ms, about five seconds. A stat file that can't be read means the
    // process is gone, and state Z means it is dead but not yet reaped. Reading by words works
    // because the command name, "(sleep)", has no space in it.
    for (int i = 0; i < 100 && !gone; ++i) {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string pid, comm, state;
        gone = !(stat >> pid >> comm >> state) || state == "Z";
        if (!gone)
            ::usleep(50'000);
    }
    EXPECT_TRUE(gone) << "the build's child " << child << " still runs";
}

TEST_F(TileBuilds, TheShellItRunsIn)
{
    passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string account = entry->pw_shell;
    // A shell without a slash also works here: rfind() gives npos, adding 1 wraps to 0, and
    // substr() returns the whole text.
    const auto name = account.substr(account.rfind('/') + 1);
    const bool posix = name == "sh" || name == "bash" || name == "dash" || name == "ksh" || name == "zsh";
    const std::string fallback = posix ? account : "/bin/sh";
    struct Case {
        std::optional<std::string> shell;
        std::string expected;
    };
    // A full path whose last part is a known POSIX shell is used as it is. A blank or unset SHELL
    // falls back to the account's shell if that is POSIX, else to /bin/sh. A shell with another
    // syntax, or a bare name without a path, gives /bin/sh at once.
    const Case cases[] = {
        { "/bin/bash", "/bin/bash" },
        { "/usr/bin/zsh", "/usr/bin/zsh" },
        { "  ", fallback },
        { std::nullopt, fallback },
        { "/usr/bin/fish", "/bin/sh" },
        { "bash", "/bin/sh" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell.value_or("<unset>"));
        ScopedEnv shell("SHELL", c.shell);
        EXPECT_EQ(tiles::build_shell(), c.expected);
    }

    TempFolder dir;
    tile_folder(dir.path());
    // The name ends in zsh, so this path is chosen although no such file exists. Starting it then
    // fails, and the system's error becomes the log of a failed build that still names its
    // command.
    ScopedEnv missing("SHELL", "/nonexistent/zsh");
    auto failed = tiles::build_tile(dir.path());
    EXPECT_EQ(json(failed.to_json()),
        (json { { "ok", false }, { "command", "npm install && npm run build" },
            { "log", "No such file or directory (os error 2)" } }));
}

// Trying builds the tile where it lies, in the integration worktree, and returns the files needed
// to show it without installing anything.
TEST_F(TileBuilds, TryingAFoldsTile)
{
    fold = make_fold(conn, { "one" });
    merge(1,
        { { "clock/tile.json", R"({"id": "acme.clock"})" }, { "clock/package.json", R"({"scripts": {"build": "x"}})" },
            { "clock/locales/en/tile.ftl", "hi = Hi" } });
    auto tried = value("fold_try_tile", json { { "key", fold.slug } });
    EXPECT_EQ(tried["dir"], (integration() / "clock").string());
    EXPECT_EQ(tried["built"]["ok"], true);
    // The code is the main.js that the fake build has just written, so the files were read after
    // the build.
    EXPECT_EQ(tried["files"],
        (json { { "folder", "clock" }, { "manifest", R"({"id": "acme.clock"})" },
            { "code", "export default function (qv) {}\n" }, { "locales", { { "en", "hi = Hi" } } },
            { "error", nullptr } }));
    EXPECT_EQ(app_details("ui.fold.try-tile"), R"({"built":true,"fold":")" + fold.slug + R"(","tile":"acme.clock"})");

    // The marker file is not committed, yet the build sees it, because it runs in the worktree
    // itself. A failed build is still an answer with an audit entry, but it has no files and no
    // tile id.
    write(integration() / "clock" / "fail-build", "");
    auto failed = value("fold_try_tile", json { { "key", fold.slug } });
    EXPECT_EQ(failed["built"]["ok"], false);
    EXPECT_EQ(failed["files"], nullptr);
    EXPECT_EQ(app_details("ui.fold.try-tile"), R"({"built":false,"fold":")" + fold.slug + R"(","tile":null})");

    // This fold has merged work that was never brought in, so installing is refused before
    // anything is built or audited.
    EXPECT_EQ(error("fold_install_tile", json { { "key", fold.slug } }),
        (ipc::CommandError { "refused", "not allowed: bring the work in before installing the tile" }));
    EXPECT_EQ(audit_count("ui.fold.install-tile"), 0);
    EXPECT_EQ(call("fold_try_tile", json::object()).kind(), ipc::Reply::Kind::rejection);
    EXPECT_EQ(error("fold_try_tile", json { { "key", "no-such-fold" } }).code, "not-found");
}

TEST_F(TileBuilds, InstallingABroughtInTile)
{
    fold = make_fold(conn, { "one" });
    merge(1,
        { { "clock/tile.json", R"({"id": "acme.clock"})" }, { "clock/package.json", R"({"scripts": {"build": "x"}})" },
            { "clock/locales/en/tile.ftl", "hi = Hi" }, { "clock/locales/en/more/notes.txt", "n" } });
    sql(conn, "UPDATE folds SET brought_in_at = '2026-01-01T00:00:00.000Z' WHERE id = ?1", fold.id);
    git(repo, { "merge", "-q", "--ff-only", fold.integration_branch });
    const auto source = std::filesystem::canonical(repo) / "clock";
    TempFolder outside;
    outside.write("secret.ftl", "secret");
    // The link lies in a folder that gets copied but leads out of the tile. Following it would put
    // a file from elsewhere into the installed tile.
    std::filesystem::create_symlink(outside.path() / "secret.ftl", source / "locales" / "en" / "linked.ftl");
    const auto target = home / ".quorvane" / "tiles" / "acme.clock";
    // An earlier installation shows both rules of the copy: main.js is replaced, and a file that
    // the new tile doesn't have stays.
    write(target / "old.txt", "from an earlier installation");
    write(target / "main.js", "old");

    auto installed = value("fold_install_tile", json { { "key", fold.slug } });
    EXPECT_EQ(installed["dir"], source.string());
    EXPECT_EQ(installed["id"], "acme.clock");
    EXPECT_EQ(installed["built"]["command"], "npm install && npm run build");
    EXPECT_EQ(files::read_file(target / "main.js"), Result<std::string>("export default function (qv) {}\n"));
    EXPECT_EQ(files::read_file(target / "tile.json"), Result<std::string>(R"({"id": "acme.clock"})"));
    EXPECT_EQ(files::read_file(target / "locales/en/tile.ftl"), Result<std::string>("hi = Hi"));
    EXPECT_EQ(files::read_file(target / "locales/en/more/notes.txt"), Result<std::string>("n"));
    EXPECT_TRUE(std::filesystem::exists(target / "old.txt")) << "nothing of the target is removed";
    // symlink_status() looks at the link itself, where a plain exists() would follow it, so a link
    // copied as a link would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target / "locales/en/linked.ftl")))
        << "a link to a file outside the tile is not copied through";
    EXPECT_FALSE(std::filesystem::exists(target / "node_modules"));
    EXPECT_EQ(
        app_details("ui.fold.install-tile"), R"({"built":true,"fold":")" + fold.slug + R"(","tile":"acme.clock"})");

    // The source still has the main.js of the first build. That "kept" stays in the target
    // therefore shows that the failed build stopped the copy, not that there was nothing to copy.
    write(source / "fail-build", "");
    write(target / "main.js", "kept");
    auto failed = value("fold_install_tile", json { { "key", fold.slug } });
    EXPECT_EQ(failed["built"]["ok"], false);
    EXPECT_EQ(failed["id"], nullptr);
    EXPECT_EQ(files::read_file(target / "main.js"), Result<std::string>("kept")) << "a failed build copies nothing";
    EXPECT_EQ(app_details("ui.fold.install-tile"), R"({"built":false,"fold":")" + fold.slug + R"(","tile":null})");
    std::filesystem::remove(source / "fail-build");

    struct Case {
        const char* name;
        std::function<void()> change;
        std::string message;
    };
    // The changes add up, so their order matters. The first case removes package.json, so no build
    // can write main.js again; the second removes the link itself, not the file it leads to; in
    // the third main.js is still missing, but the id is what gets reported.
    const Case cases[] = {
        { "main.js leaves the folder",
            [&] {
                std::filesystem::remove(source / "package.json");
                std::filesystem::remove(source / "main.js");
                std::filesystem::create_symlink(outside.path() / "secret.ftl", source / "main.js");
            },
            "main.js points outside the tile's folder" },
        { "no main.js and nothing builds it", [&] { std::filesystem::remove(source / "main.js"); },
            "main.js is missing; build the tile first" },
        { "an id with capitals", [&] { write(source / "tile.json", R"({"id": "Acme.clock"})"); },
            "tile.json has no usable id" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(error("fold_install_tile", json { { "key", fold.slug } }),
            (ipc::CommandError { "invalid-input", "invalid input: could not install the tile: " + c.message }));
    }
    // tile.json still has the unusable id from the last case. Trying finds no tile in the fold and
    // refuses, where installing reported invalid input.
    EXPECT_EQ(error("fold_try_tile", json { { "key", fold.slug } }),
        (ipc::CommandError { "refused", "not allowed: this fold didn't build a tile" }));
    EXPECT_EQ(files::read_file(target / "main.js"), Result<std::string>("kept"));
    // The two entries are the successful installation and the one whose build failed, which was an
    // answer and not an error.
    EXPECT_EQ(audit_count("ui.fold.install-tile"), 2) << "failed commands audit nothing";
}

} // namespace
} // namespace quorvane::testing_support
