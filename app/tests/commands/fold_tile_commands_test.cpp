#include "app/commands/fold_commands.h"
#include "app/commands/fold_tile_commands.h"
#include "app/tests/commands/fold_test_support.h"

namespace quorvane::testing_support {
namespace {

using nlohmann::json;
namespace tiles = commands::fold_tile_commands;

class FoldTry : public FoldRecordsTest {
public:
    void SetUp() override
    {
        FoldRecordsTest::SetUp();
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
        sql(conn,
            "UPDATE fold_tasks SET status = 'merged', merged_sha = '" + sha + "' WHERE fold_id = ?1 AND seq = "
                + std::to_string(seq),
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
    EXPECT_EQ(plan(), (json { { "dir", base.string() }, { "command", nullptr }, { "inYourFolder", false },
                          { "tile", nullptr }, { "kind", "unknown" } }));

    merge(1, { { "web/package.json", R"({"scripts": {"dev": "vite"}})" }, { "web/src/a.js", "a" },
                 { "server/Cargo.toml", "[package]" } });
    merge(2, { { "web/src/b.js", "b" }, { "server/src/main.rs", "fn main() {}" } });
    auto first = plan();
    EXPECT_EQ(first["dir"], (base / "web").string());
    EXPECT_EQ(first["kind"], "node");
    EXPECT_EQ(first["command"], "npm install && npm run dev -- --open");

    // Nested projects with one change each: the deeper one; an unmarked folder counts for its
    // nearest marked ancestor.
    merge(3, { { "lib/package.json", "{}" }, { "lib/inner/package.json", "{}" }, { "lib/docs/x.md", "x" },
                 { "lib/inner/y.js", "y" } });
    sql(conn, "UPDATE fold_tasks SET status = 'dropped' WHERE fold_id = ?1 AND seq IN (1, 2)", fold.id);
    EXPECT_EQ(plan()["dir"], (base / "lib/inner").string());

    EXPECT_EQ(audit_count("ui.fold.try"), 3);
    EXPECT_EQ(audit_count("ui.fold.try",
                  "details_json = '{\"fold\":\"" + fold.slug + "\",\"inYourFolder\":false,\"known\":true}'"),
        1);
}

TEST_F(FoldTry, AfterBringingInTheDirIsTheUsersCheckout)
{
    fold = make_fold(conn, { "one" });
    merge(1, { { "site/index.html", "<p>hi</p>" } });
    sql(conn, "UPDATE folds SET brought_in_at = '2026-01-01T00:00:00.000Z' WHERE id = ?1", fold.id);
    git(repo, { "merge", "-q", "--ff-only", fold.integration_branch });
    auto answer = plan();
    EXPECT_EQ(answer["dir"], (std::filesystem::canonical(repo) / "site").string());
    EXPECT_EQ(answer["inYourFolder"], true);
    EXPECT_EQ(answer["kind"], "static");
    EXPECT_EQ(answer["command"], "python3 -m http.server 8000 --bind 127.0.0.1");
    EXPECT_EQ(error("fold_try", json { { "key", "nothing-here" } }).code, "not-found");
}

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
    const Case cases[] = {
        { "vite with pnpm, nothing installed", { { "package.json", R"({"scripts": {"dev": "vite --port 3"}})" },
                                                   { "pnpm-lock.yaml", "" } },
            false, "node", "pnpm install && pnpm run dev --open", nullptr },
        { "vite with npm, installed", { { "package.json", R"({"scripts": {"dev": "vite"}})" } }, true, "node",
            "npm run dev -- --open", nullptr },
        { "plain dev with bun", { { "package.json", R"({"scripts": {"dev": "node s.js"}})" }, { "bun.lock", "" } },
            true, "node", "bun run dev", nullptr },
        { "start with yarn", { { "package.json", R"({"scripts": {"start": 1}})" }, { "yarn.lock", "" } }, false,
            "node", "yarn install && yarn start", nullptr },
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
        auto plan = json(tiles::try_plan({ dir.path(), false }));
        EXPECT_EQ(plan, (json { { "dir", dir.str() }, { "command", c.command }, { "inYourFolder", false },
                            { "tile", c.tile }, { "kind", c.kind } }));
    }
    TempFolder long_id;
    long_id.write("tile.json", "{\"id\": \"" + std::string(101, 'a') + "\"}");
    EXPECT_EQ(tiles::read_tile_id(long_id.path()), std::nullopt);
    long_id.write("tile.json", "{\"id\": \"" + std::string(100, 'a') + "\"}");
    EXPECT_EQ(tiles::read_tile_id(long_id.path()), std::string(100, 'a'));
    EXPECT_EQ(tiles::package_manager(long_id.path()), "npm");
}

} // namespace
} // namespace quorvane::testing_support
