/*
 * Compares the Markdown composed for folds and tasks with complete expected texts, then checks how
 * such a text reaches the disk. Composing is tested on values built in memory, with no database or
 * repository. Writing is tested in a temporary folder: the file must end up read-only, be
 * replaceable all the same, and never be written through a link.
 */
#include "memory/fold/mirror.h"

#include "core/tests/support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace quorvane::fold::mirror {
namespace {

// The expected texts are compared byte for byte, so blank lines and the closing line feed count as
// well.
const char* const fold_fixture
    = R"(<!-- Written by Quorvane from the fold's database. Read-only: change it with the fold tools (fold_status, task_claim, task_done…). -->

# Fold: Login rework

- Goal: Rework the login
- Status: active
- Repository: /src/app (from `main`)
- Integration branch: `fold/login-rework/integration`

## Members

- **codex** (lead): codex on `fold/login-rework/codex`
- **claude**: claude on `fold/login-rework/claude`

## Plan

First line
second line

## Tasks

1. [working] Parse tokens — claude
2. [open] Fix login (again) — for codex
3. [dropped] ???
)";

const char* const task_fixture
    = R"(<!-- Written by Quorvane from the fold's database. Read-only: change it with the fold tools (fold_status, task_claim, task_done…). -->

# Task 1: Parse tokens

- Status: working
- Meant for: codex
- Owner: claude
- Commit: `abc123`
- Created by: user

Goal: parse.
Done when: tests pass.

## History

- 2026-03-01T09:41 **claude** (progress): half way
- 2026-03 **user** (answer): yes
)";

// An empty member list leaves just its blank lines, while a missing plan and missing tasks each
// get a line of their own.
const char* const empty_fold_fixture
    = R"(<!-- Written by Quorvane from the fold's database. Read-only: change it with the fold tools (fold_status, task_claim, task_done…). -->

# Fold: x

- Goal: g
- Status: draft
- Repository: /r (from `dev`)
- Integration branch: `fold/x/integration`

## Members


## Plan

_No plan written yet._

## Tasks

_No tasks yet._
)";

// Sets only what each of these tests needs; a test adds the optional fields itself, and those left
// alone must not show up in the output.
FoldTask task(std::int64_t seq, std::string title, TaskStatus status)
{
    FoldTask t;
    t.seq = seq;
    t.title = std::move(title);
    t.status = status;
    t.created_by = "user";
    return t;
}

TEST(MirrorCompose, FoldFileMatchesFixture)
{
    Fold fold;
    fold.name = "Login rework";
    fold.goal = "Rework the login";
    fold.status = FoldStatus::active;
    fold.repo = "/src/app";
    fold.base_branch = "main";
    fold.integration_branch = "fold/login-rework/integration";
    fold.plan = "First line\nsecond line";
    FoldMember lead;
    lead.member = lead.agent = "codex";
    lead.role = "lead";
    lead.branch = "fold/login-rework/codex";
    FoldMember other;
    other.member = other.agent = "claude";
    other.role = "member";
    other.branch = "fold/login-rework/claude";
    auto t1 = task(1, "Parse tokens", TaskStatus::working);
    // With both set, the list shows the owner, "— claude". Task 2 has only an assignee and reads
    // "— for codex", and task 3 has neither and ends after its title.
    t1.owner = "claude";
    t1.assignee = "codex";
    auto t2 = task(2, "Fix login (again)", TaskStatus::open);
    t2.assignee = "codex";
    EXPECT_EQ(compose_fold_md(fold, { lead, other }, { t1, t2, task(3, "???", TaskStatus::dropped) }), fold_fixture);

    Fold empty;
    empty.name = "x";
    empty.goal = "g";
    empty.status = FoldStatus::draft;
    empty.repo = "/r";
    empty.base_branch = "dev";
    empty.integration_branch = "fold/x/integration";
    EXPECT_EQ(compose_fold_md(empty, {}, {}), empty_fold_fixture);
}

TEST(MirrorCompose, TaskFileMatchesFixture)
{
    auto t = task(1, "Parse tokens", TaskStatus::working);
    t.owner = "claude";
    t.assignee = "codex";
    t.commit_sha = "abc123";
    // The summary and the merged commit are filled in to prove that the task file leaves them out.
    t.summary = "not shown";
    t.merged_sha = "not shown either";
    t.body = "Goal: parse.\nDone when: tests pass.";
    // Times are cut to the minute, which is the first 16 characters: the first becomes
    // 2026-03-01T09:41. The second is shorter than that and must come through whole.
    const std::vector<FoldNote> notes {
        { "claude", "progress", "half way", "2026-03-01T09:41:07.123Z" },
        { "user", "answer", "yes", "2026-03" },
    };
    EXPECT_EQ(compose_task_md(t, notes), task_fixture);

    const auto bare = compose_task_md(task(9, "T", TaskStatus::open), {});
    // Fields without a value lose their whole line, and without notes there is no history heading.
    EXPECT_EQ(bare, std::string(header) + "\n\n# Task 9: T\n\n- Status: open\n- Created by: user\n");
}

TEST(MirrorCompose, TaskFileNames)
{
    // The number is padded to three digits, so 7 becomes 007, while 1234 is kept in full. A title
    // without letters or digits falls back to "fold".
    EXPECT_EQ(task_file_name(task(7, "Fix login (again)", TaskStatus::open)), "007-fix-login-again.md");
    EXPECT_EQ(task_file_name(task(42, "!!!", TaskStatus::open)), "042-fold.md");
    EXPECT_EQ(task_file_name(task(1234, "A b", TaskStatus::open)), "1234-a-b.md");
    // The size is in bytes: the ellipsis takes three in UTF-8, so 134 characters make 136.
    EXPECT_EQ(header.size(), 136u);
}

std::string read_file(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MirrorWrite, WritesReadOnlyAndRewritesReadOnlyFiles)
{
    testing_support::TempFolder dir;
    const auto path = dir.path() / "fold.md";
    ASSERT_TRUE(write_read_only(path, "one\n"));
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // The file is read-only by now, and a second write must still replace its content and leave it
    // read-only again.
    ASSERT_TRUE(write_read_only(path, "two\n"));
    EXPECT_EQ(read_file(path), "two\n");
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(MirrorWrite, ReplacesAPlantedLinkWithoutTouchingItsTarget)
{
    testing_support::TempFolder dir;
    const auto victim = dir.path() / "victim.txt";
    {
        std::ofstream(victim) << "keep me";
    }
    const auto path = dir.path() / "fold.md";
    // Opening this path for writing would follow the link and overwrite the victim. The write has
    // to replace the link itself with a regular file.
    std::filesystem::create_symlink(victim, path);
    ASSERT_TRUE(write_read_only(path, "mirror\n"));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_file(path), "mirror\n");
    EXPECT_EQ(read_file(victim), "keep me");
}

TEST(MirrorWrite, MissingFolderIsAnIoError)
{
    testing_support::TempFolder dir;
    // The parent folder is not created on the way; its absence comes back as an error.
    const auto result = write_read_only(dir.path() / "no" / "fold.md", "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), "io");
}

} // namespace
} // namespace quorvane::fold::mirror
