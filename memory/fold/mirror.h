#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/fold/records.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The read-only Markdown copy of a fold: fold.md and one file per task under tasks/, rebuilt
// from memory.db after every change so that agents and people can read the fold as plain files.
namespace quorvane::fold::mirror {

// First line of every mirror file.
inline constexpr std::string_view header
    = "<!-- Written by Quorvane from the fold's database. Read-only: change it with the fold tools "
      "(fold_status, task_claim, task_done\u2026). -->";

// fold.md of a fold with its active members (leads first) and every task by seq.
std::string compose_fold_md(
    const Fold& fold, const std::vector<FoldMember>& members, const std::vector<FoldTask>& tasks);
// A task's own file with its notes, oldest first.
std::string compose_task_md(const FoldTask& task, const std::vector<FoldNote>& notes);
// "{NNN}-{slug}.md": the seq zero-padded to three digits and the title's slug.
std::string task_file_name(const FoldTask& task);

// Writes the bytes to a temporary file of this process beside `path` and renames it into place,
// without write permission for anyone. A symbolic link planted at `path` is replaced, never
// followed. Io error on failure; the previous file then stays as it was.
Result<void> write_read_only(const std::filesystem::path& path, std::string_view bytes);

// Rewrites fold.md and every task's file (dropped tasks included) from the database; archived
// folds too. Never deletes: a file no task maps to stays. The first failure ends it.
MemoryResult<void> write_mirror(store::sqlite::Connection& conn, std::string_view key);
// write_mirror after a fold operation has committed: a failure is printed on standard error and
// never fails the operation.
void refresh_mirror(store::sqlite::Connection& conn, std::string_view key);

} // namespace quorvane::fold::mirror
