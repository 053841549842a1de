// fold_repo and fold_prepare_repo: what a folder is for folds, and making it ready.

#include "app/commands/fold_commands.h"

#include "app/commands/common.h"
#include "memory/fold/git.h"

#include <fmt/format.h>

namespace quorvane::commands::fold_commands {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// git's empty tree: a first commit of it leaves every file of the folder untracked.
constexpr std::string_view empty_tree = "4b825dc642cb6eb9a060e54bf8d69288fbee4904";

// Shared by inspect_repo and prepare, so both refuse a bad path in the same words.
MemoryError not_a_folder(const std::string& dir)
{
    return MemoryError::invalid_input(fmt::format("{} is not a folder", dir));
}

bool is_folder(const std::string& dir)
{
    // With an error code the check does not throw; a missing or unreadable path is just not a
    // folder.
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

bool inside_work_tree(const std::filesystem::path& dir)
{
    // Inside a .git folder git succeeds but prints "false", so success alone is not enough and the
    // text must be compared.
    auto out = fold::git::run(dir, { "rev-parse", "--is-inside-work-tree" });
    return out && *out == "true";
}

// Whether the folder holds anything a user would call a file; Finder's ".DS_Store" does not count.
MemoryResult<bool> holds_files(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec)
        return std::unexpected(MemoryError::io_from_errno(ec.value()));
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return std::unexpected(MemoryError::io_from_errno(ec.value()));
        // One entry settles the answer, so a large folder is not read to its end.
        if (it->path().filename() != ".DS_Store")
            return true;
    }
    return false;
}

// Looks without changing anything, so it needs no app state and leaves no record.
ipc::Reply fold_repo(ipc::Call& call)
{
    const auto dir = QV_ARG(ipc::arg<std::string>(call, "dir"));
    return commands::ordered_reply(QV_FOLD_TRY(inspect_repo(dir)).serialize());
}

// Brings a folder to the point where a fold can branch from it: a repository with at least one
// commit. Steps already done are skipped, so a folder that is ready stays as it was.
MemoryResult<RepoState> prepare(const std::string& dir, bool include_files, std::string& was)
{
    // Taken before any change, because the record reports what the folder was and not what it
    // became.
    was = QV_TRY(inspect_repo(dir)).state;
    if (!is_folder(dir))
        return std::unexpected(not_a_folder(dir));
    // A folder deeper inside an existing repository passes this test, so no second repository is
    // nested in it.
    if (!inside_work_tree(dir))
        QV_TRY(fold::git::run(dir, { "init", "-q" }));
    const auto main = QV_TRY(fold::git::common_dir(dir));
    // HEAD does not resolve until the first commit exists. Where there is one, nothing is added or
    // committed.
    if (!fold::git::run(main, { "rev-parse", "--verify", "--quiet", "HEAD" })) {
        if (include_files) {
            QV_TRY(fold::git::run(main, { "add", "-A" }));
            // --allow-empty lets an empty folder, or one whose files are all ignored, still get
            // its first commit.
            QV_TRY(fold::git::run(main, { "commit", "-q", "--allow-empty", "-m", "Initial commit" }));
        } else {
            // commit-tree writes the commit object alone and prints its id; index and files are
            // not touched, and no branch points at it yet.
            const auto commit
                = QV_TRY(fold::git::run(main, { "commit-tree", std::string(empty_tree), "-m", "Initial commit" }));
            // HEAD names a branch that does not exist yet, and update-ref through it creates that
            // branch at the new commit.
            QV_TRY(fold::git::run(main, { "update-ref", "HEAD", commit }));
        }
    }
    return inspect_repo(main.string());
}

ipc::Reply fold_prepare_repo(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    const auto dir = QV_ARG(ipc::arg<std::string>(call, "dir"));
    const auto include_files = QV_ARG(ipc::arg<bool>(call, "includeFiles"));
    std::string was;
    const auto after = QV_FOLD_TRY(prepare(dir, include_files, was));
    // Records the repository's folder as found afterwards, which may lie above the folder the
    // caller named.
    record_ui_fold(
        *state, "repo.prepare", json { { "dir", after.repo }, { "was", was }, { "includeFiles", include_files } });
    return commands::ordered_reply(after.serialize());
}

} // namespace

ordered_json RepoState::serialize() const
{
    return ordered_json { { "repo", repo }, { "state", state }, { "branch", branch },
        { "branches", fold::string_list(branches) }, { "hasFiles", has_files } };
}

// Splits git's listing into names. "main\r\nfold/a\ndev" gives "main" and "dev"; the last line
// needs no line break.
std::vector<std::string> branches(std::string_view listing)
{
    std::vector<std::string> kept;
    while (!listing.empty()) {
        const auto end = listing.find('\n');
        auto line = listing.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // fold/... are the branches folds make for themselves.
        if (!line.empty() && !line.starts_with("fold/"))
            kept.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        listing.remove_prefix(end + 1);
    }
    return kept;
}

// True when git lists no change and no untracked file. Ignored files are not listed, so they do
// not make it false.
MemoryResult<bool> git_status_porcelain(const std::filesystem::path& folder)
{
    return QV_TRY(fold::git::run(folder, { "status", "--porcelain" })).empty();
}

// Sorts a folder into "notRepo", "noCommits" or "ready". Branches are filled in only for "ready",
// and has_files only for the other two, where it matters what a first commit would take in.
MemoryResult<RepoState> inspect_repo(const std::string& dir)
{
    if (!is_folder(dir))
        return std::unexpected(not_a_folder(dir));
    RepoState state;
    if (!inside_work_tree(dir)) {
        state.repo = dir;
        state.state = "notRepo";
        state.has_files = QV_TRY(holds_files(dir));
        return state;
    }
    const auto main = QV_TRY(fold::git::common_dir(dir));
    state.repo = main.string();
    // A detached HEAD makes symbolic-ref fail, which leaves the branch empty. Before the first
    // commit it still gives the name of the branch to come.
    state.branch = fold::git::run(main, { "symbolic-ref", "--short", "HEAD" }).value_or("");
    if (fold::git::run(main, { "rev-parse", "--verify", "--quiet", "HEAD" })) {
        state.state = "ready";
        state.branches
            = branches(QV_TRY(fold::git::run(main, { "for-each-ref", "--format=%(refname:short)", "refs/heads" })));
    } else {
        state.state = "noCommits";
        // Without a commit every file that is not ignored shows up as untracked, so any output
        // means there are files.
        state.has_files = !QV_TRY(git_status_porcelain(main));
    }
    return state;
}

void register_repo_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("fold_repo", fold_repo);
    (void)dispatcher.add_sync("fold_prepare_repo", fold_prepare_repo);
}

} // namespace quorvane::commands::fold_commands
