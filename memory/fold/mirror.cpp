/*
 * Turns a fold's database rows into Markdown files that nobody has write permission on.
 * write_mirror reads the fold, its members and tasks, passes them to the compose functions, which
 * only build text, and hands each result to write_read_only, which swaps a finished temporary file
 * into place. refresh_mirror wraps this for callers whose change is already committed and turns a
 * failure into a log line.
 */
#include "memory/fold/mirror.h"

#include "core/log.h"
#include "core/unique_fd.h"
#include "memory/fold/model.h"

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::fold::mirror {

namespace {

void line(std::string& out, std::string_view text)
{
    out += text;
    out += '\n';
}

// Keeps temporary names apart when threads of one process write the same file at once; the process
// id in the name does so between processes.
std::atomic<unsigned> temp_counter { 0 };

} // namespace

std::string compose_fold_md(
    const Fold& fold, const std::vector<FoldMember>& members, const std::vector<FoldTask>& tasks)
{
    std::string out;
    line(out, header);
    line(out, "");
    line(out, fmt::format("# Fold: {}", fold.name));
    line(out, "");
    line(out, fmt::format("- Goal: {}", fold.goal));
    line(out, fmt::format("- Status: {}", to_string(fold.status)));
    line(out, fmt::format("- Repository: {} (from `{}`)", fold.repo, fold.base_branch));
    line(out, fmt::format("- Integration branch: `{}`", fold.integration_branch));
    line(out, "");
    line(out, "## Members");
    line(out, "");
    for (const auto& m : members) {
        line(
            out, fmt::format("- **{}**{}: {} on `{}`", m.member, m.role == "lead" ? " (lead)" : "", m.agent, m.branch));
    }
    line(out, "");
    line(out, "## Plan");
    line(out, "");
    line(out, fold.plan.empty() ? std::string_view("_No plan written yet._") : std::string_view(fold.plan));
    line(out, "");
    line(out, "## Tasks");
    line(out, "");
    for (const auto& t : tasks) {
        // The owner wins over the assignee: a claimed task ends in "— claude-2", one merely
        // assigned in "— for claude-2", and one with neither shows no name.
        std::string holder;
        if (t.owner)
            holder = fmt::format(" \u2014 {}", *t.owner);
        else if (t.assignee)
            holder = fmt::format(" \u2014 for {}", *t.assignee);
        line(out, fmt::format("{}. [{}] {}{}", t.seq, to_string(t.status), t.title, holder));
    }
    if (tasks.empty())
        line(out, "_No tasks yet._");
    return out;
}

std::string compose_task_md(const FoldTask& task, const std::vector<FoldNote>& notes)
{
    std::string out;
    line(out, header);
    line(out, "");
    line(out, fmt::format("# Task {}: {}", task.seq, task.title));
    line(out, "");
    line(out, fmt::format("- Status: {}", to_string(task.status)));
    if (task.assignee)
        line(out, fmt::format("- Meant for: {}", *task.assignee));
    if (task.owner)
        line(out, fmt::format("- Owner: {}", *task.owner));
    if (task.commit_sha)
        line(out, fmt::format("- Commit: `{}`", *task.commit_sha));
    line(out, fmt::format("- Created by: {}", task.created_by));
    if (!task.body.empty()) {
        line(out, "");
        line(out, task.body);
    }
    if (!notes.empty()) {
        line(out, "");
        line(out, "## History");
        line(out, "");
    }
    // Sixteen characters of an ISO 8601 timestamp end at the minute. A shorter value is kept
    // whole, as substr from position 0 doesn't throw.
    for (const auto& n : notes) {
        line(out,
            fmt::format(
                "- {} **{}** ({}): {}", std::string_view(n.created_at).substr(0, 16), n.author, n.kind, n.body));
    }
    return out;
}

std::string task_file_name(const FoldTask& task)
{
    // Seq 7 gives "007" and 1234 stays "1234". The seq keeps tasks with equal titles in separate
    // files.
    return fmt::format("{:03}-{}.md", task.seq, slugify(task.title));
}

Result<void> write_read_only(const std::filesystem::path& path, std::string_view bytes)
{
    // The temporary file sits in the target's own folder because rename can't cross file systems.
    const auto temp
        = path.parent_path() / fmt::format(".{}.{}-{}.tmp", path.filename().string(), ::getpid(), temp_counter++);
    // The error number comes in as an argument, since unlink may overwrite errno.
    const auto fail = [&](int err) {
        ::unlink(temp.c_str());
        return std::unexpected(io_error_from_errno(err, path.string()));
    };

    // O_EXCL makes the open fail if the name exists, so the bytes go only into a file created
    // here.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int raw = ::open(temp.c_str(), flags, 0666);
    if (raw < 0 && errno == EEXIST) {
        // Left by an earlier process that had this id and died mid-write; remove the entry
        // itself (a link is unlinked, not followed) and start afresh.
        ::unlink(temp.c_str());
        raw = ::open(temp.c_str(), flags, 0666);
    }
    if (raw < 0)
        return std::unexpected(io_error_from_errno(errno, temp.string()));
    UniqueFd fd(raw);

    // write may take fewer bytes than asked: if 4096 of 10000 go through, the next round starts at
    // offset 4096. An interrupted call is repeated, and empty input leaves an empty file.
    for (std::size_t done = 0; done < bytes.size();) {
        const auto n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }

    // Keep the bits of the file being replaced (a regular file only; a planted link gives
    // nothing), else those the creation mask left; then take every write bit away.
    struct stat st { };
    mode_t mode = 0;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else if (::fstat(fd.get(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        return fail(errno);
    }
    // For example, 0644 becomes 0444 and an earlier 0600 becomes 0400. A later rewrite still
    // works, because rename needs write permission on the folder, not on the file it replaces.
    if (::fchmod(fd.get(), mode & ~mode_t(0222)) != 0)
        return fail(errno);
    // Releasing the descriptor first keeps UniqueFd from closing it twice. close can report a
    // delayed write error, so it is checked before the old file is replaced.
    if (::close(fd.release()) != 0)
        return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(errno);
    return {};
}

MemoryResult<void> write_mirror(store::sqlite::Connection& conn, std::string_view key)
{
    // These reads come before any file is touched, so a failure in them leaves the present copy
    // unchanged.
    const auto fold = QV_TRY(model::resolve_fold(conn, key));
    const auto members = QV_TRY(model::active_members(conn, fold.id));
    const auto tasks = QV_TRY(model::fold_tasks(conn, fold.id, true));

    const std::filesystem::path folder(fold.folder);
    const auto tasks_dir = folder / "tasks";
    std::error_code ec;
    std::filesystem::create_directories(tasks_dir, ec);
    if (ec)
        return std::unexpected(MemoryError::io_from_errno(ec.value()));
    // Task files go into a real folder only: a link planted as "tasks" would send the writes
    // anywhere its owner chose.
    if (std::filesystem::is_symlink(tasks_dir, ec) || ec)
        return std::unexpected(MemoryError::io_from_errno(ec ? ec.value() : ELOOP));

    QV_TRY(write_read_only(folder / "fold.md", compose_fold_md(fold, members, tasks)));
    for (const auto& task : tasks) {
        const auto notes = QV_TRY(model::task_notes(conn, task.id));
        QV_TRY(write_read_only(tasks_dir / task_file_name(task), compose_task_md(task, notes)));
    }
    return {};
}

void refresh_mirror(store::sqlite::Connection& conn, std::string_view key)
{
    // A failed copy can catch up later, because each write_mirror call rebuilds the files from the
    // database instead of applying changes.
    if (auto written = write_mirror(conn, key); !written) {
        log::warn(log::From::memory_tool, "could not update the fold's Markdown copy: {}", written.error().display());
    }
}

} // namespace quorvane::fold::mirror
