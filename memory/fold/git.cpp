/*
 * Runs git as a child process and builds the branch, worktree and merge operations on that.
 * Everything goes through run: spawn_git starts the child, drain collects its two outputs, and run
 * turns a failed exit into an error and a good one into trimmed text. The yes-or-no helpers look
 * only at whether run succeeded, so git failing to start also reads as no. merge_into chains
 * several runs and keeps track of whether a merge was already open before it began.
 */
#include "memory/fold/git.h"

#include "memory/env.h"
#include "core/child_run.h"
#include "core/files.h"
#include "core/unicode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace quorvane::fold::git {

namespace {

using child_run::Pipe;

// success means a normal exit with code 0; a child ended by a signal counts as failed.
struct Finished {
    bool success = false;
    std::string out;
    std::string err;
};

// Takes the error number as an argument because posix_spawnp returns it and does not set errno.
MemoryError not_started(int err)
{
    return MemoryError::git(fmt::format("could not run git: {}", std::strerror(err)));
}

// Reads both pipes to their end together, so that a child filling one cannot block on it while
// we wait on the other.
void drain(Pipe& out_pipe, Pipe& err_pipe, std::string& out, std::string& err)
{
    char buffer[8192];
    while (out_pipe.read >= 0 || err_pipe.read >= 0) {
        // poll skips negative descriptors, so a pipe that is already closed can stay in the array
        // while the other is still read.
        pollfd fds[2] = { { out_pipe.read, POLLIN, 0 }, { err_pipe.read, POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            Pipe& pipe = i == 0 ? out_pipe : err_pipe;
            // Any event leads to a read, not just POLLIN: a closed writer may be reported as a
            // hang-up alone, and only the read of 0 bytes then closes our end and lets the loop
            // finish.
            if (pipe.read < 0 || fds[i].revents == 0)
                continue;
            const auto n = ::read(pipe.read, buffer, sizeof buffer);
            if (n > 0)
                (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                pipe.close_read();
        }
    }
}

// Runs git with the given argv; "could not run git: {}" when it could not be started at all.
MemoryResult<Finished> spawn_git(const std::vector<std::string>& argv)
{
    std::vector<std::string> env_strings;
    // An inherited setting is dropped so that the 0 added below is the only one. With it git fails
    // instead of waiting for credentials at the terminal. The prefix compared is 20 characters
    // long, including the equals sign.
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, "GIT_TERMINAL_PROMPT=", 20) != 0)
            env_strings.emplace_back(*e);
    }
    env_strings.emplace_back("GIT_TERMINAL_PROMPT=0");
    // Pointers are taken only once the list of strings is complete, since a growing vector moves
    // its strings and would leave them dangling.
    std::vector<char*> envp;
    for (auto& s : env_strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> args_copy = argv;
    std::vector<char*> args;
    for (auto& a : args_copy)
        args.push_back(a.data());
    args.push_back(nullptr);

    Pipe out_pipe;
    Pipe err_pipe;
    for (Pipe* pipe : { &out_pipe, &err_pipe })
        if (auto opened = pipe->open(); !opened)
            return std::unexpected(MemoryError::git(fmt::format("could not run git: {}", opened.error().text)));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe.write, 2);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, "git", &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::unexpected(not_started(rc));
    // The child has its own copies of the write ends. If ours stayed open, the pipes would never
    // reach their end and drain would wait forever.
    out_pipe.close_write();
    err_pipe.close_write();

    Finished finished;
    drain(out_pipe, err_pipe, finished.out, finished.err);
    int status = 0;
    // Waiting comes after draining: a child blocked on a full pipe would never exit. A signal only
    // interrupts the wait, which is then repeated.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::unexpected(not_started(errno));
    }
    finished.success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return finished;
}

std::string joined(const std::vector<std::string>& args)
{
    std::string out;
    for (const auto& a : args) {
        if (!out.empty())
            out += ' ';
        out += a;
    }
    return out;
}

} // namespace

// The folder is passed with -C, so this process keeps its own current folder. Error texts show the
// arguments without it: "git branch x: ..." for a failed branch call.
MemoryResult<std::string> run(const std::filesystem::path& folder, const std::vector<std::string>& args)
{
    std::vector<std::string> argv { "git", "-C", folder.string() };
    argv.insert(argv.end(), args.begin(), args.end());
    const Finished finished = QV_TRY(spawn_git(argv));
    if (!finished.success) {
        const auto err = files::utf8_lossy(finished.err);
        return std::unexpected(MemoryError::git(fmt::format("git {}: {}", joined(args), unicode::trim(err))));
    }
    // Trimming also removes leading blanks, so the first line of a porcelain status can lose its
    // first column. Callers may test such output for emptiness but not parse it by position.
    return std::string(unicode::trim(files::utf8_lossy(finished.out)));
}

// Gives the main checkout even when asked from a linked worktree: the common folder /r/.git leads
// to /r. A bare repository such as /r.git is refused.
MemoryResult<std::filesystem::path> common_dir(const std::filesystem::path& folder)
{
    const auto out = QV_TRY(run(folder, { "rev-parse", "--path-format=absolute", "--git-common-dir" }));
    const std::filesystem::path common(out);
    if (common.filename() != ".git")
        return std::unexpected(MemoryError::git(fmt::format("{} is not inside a checkout", folder.string())));
    return common.parent_path();
}

bool ref_exists(const std::filesystem::path& folder, std::string_view branch)
{
    return run(folder, { "rev-parse", "--verify", "--quiet", fmt::format("refs/heads/{}", branch) }).has_value();
}

// A leading dash is refused here because git accepts refs/heads/-x as a ref, while a later command
// would read the bare name -x as an option.
bool valid_branch_name(const std::filesystem::path& folder, std::string_view branch)
{
    if (branch.empty() || branch.front() == '-')
        return false;
    return run(folder, { "check-ref-format", fmt::format("refs/heads/{}", branch) }).has_value();
}

MemoryResult<void> create_branch(
    const std::filesystem::path& folder, const std::string& branch, const std::string& start_point)
{
    QV_TRY(run(folder, { "branch", branch, start_point }));
    return {};
}

MemoryResult<void> worktree_add(
    const std::filesystem::path& folder, const std::filesystem::path& worktree, const std::string& branch)
{
    QV_TRY(run(folder, { "worktree", "add", files::utf8_lossy(worktree.string()), branch }));
    return {};
}

// The branch and its worktree come from one git command, which refuses a branch name that already
// exists.
MemoryResult<void> worktree_add_branch(const std::filesystem::path& folder, const std::string& branch,
    const std::filesystem::path& worktree, const std::string& start_point)
{
    QV_TRY(run(folder, { "worktree", "add", "-b", branch, files::utf8_lossy(worktree.string()), start_point }));
    return {};
}

// A final line feed adds no empty entry, but empty lines in between are kept: "a\r\n\nb" gives
// "a", "" and "b".
std::vector<std::string> lines_of(std::string_view out)
{
    std::vector<std::string> lines;
    while (!out.empty()) {
        const auto end = out.find('\n');
        auto line = out.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        out.remove_prefix(end + 1);
    }
    return lines;
}

bool merge_in_progress(const std::filesystem::path& folder)
{
    return run(folder, { "rev-parse", "--quiet", "--verify", "MERGE_HEAD" }).has_value();
}

MemoryResult<MergeOutcome> merge_into(
    const std::filesystem::path& folder, const std::string& revision, const std::string& message)
{
    // A revision already contained in HEAD skips the merge and returns the current head as merged.
    // When this check itself fails, the merge is tried and reports the error.
    if (!run(folder, { "merge-base", "--is-ancestor", revision, "HEAD" })) {
        const bool merging_before = merge_in_progress(folder);
        // --no-ff forces a merge commit even where a fast-forward would do, so the message is
        // always recorded.
        auto merged = run(folder, { "merge", "--no-ff", "--no-edit", "-m", message, revision });
        if (!merged) {
            std::vector<std::string> files;
            // The unmerged files must be read before the abort, which clears them from the index.
            // No such files means that git refused for another reason.
            if (auto out = run(folder, { "diff", "--name-only", "--diff-filter=U" }))
                files = lines_of(*out);
            if (files.empty()) {
                // A merge refused after it began (a hook said no) would hold the checkout
                // mid-merge and block every later one. Only a merge this call began is ended.
                if (!merging_before && merge_in_progress(folder))
                    (void)run(folder, { "merge", "--abort" });
                return std::unexpected(std::move(merged).error());
            }
            QV_TRY(run(folder, { "merge", "--abort" }));
            return MergeOutcome { MergeOutcome::Kind::conflict, {}, std::move(files) };
        }
    }
    return MergeOutcome { MergeOutcome::Kind::merged, QV_TRY(run(folder, { "rev-parse", "HEAD" })), {} };
}

} // namespace quorvane::fold::git

namespace quorvane::fold {

// The environment variable wins if it is valid UTF-8 and not blank. A relative value is taken from
// the current folder: "folds" in /w gives /w/folds. If that cannot be resolved, it is returned as
// it stands.
std::filesystem::path folds_dir(const std::optional<std::filesystem::path>& home)
{
    if (const char* raw = std::getenv("QUORVANE_FOLDS_DIR");
        raw && unicode::is_valid_utf8(raw) && !unicode::trim(raw).empty()) {
        std::filesystem::path dir(raw);
        if (dir.is_relative()) {
            std::error_code ec;
            auto absolute = std::filesystem::absolute(dir, ec);
            if (!ec)
                return absolute;
        }
        return dir;
    }
    return (home ? *home : env::home_dir()) / ".quorvane" / "folds";
}

} // namespace quorvane::fold
