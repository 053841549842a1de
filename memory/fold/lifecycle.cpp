/*
 * Creates folds, adds members and tasks, moves tasks through their statuses and merges reviewed
 * work, keeping database rows in step with git branches and worktrees. Creating a fold or adding a
 * member does the git work first and stores the rows last; until the commit, a guard object
 * removes what was made when the call fails. A creation killed midway is taken back by the next
 * one from a plan file in its folder. Status changes are checked inside an immediate transaction
 * together with their audit event, and the mirror is refreshed after the commit. One fold's merges
 * queue on a file lock.
 */
#include "memory/fold/lifecycle.h"

#include "core/ids.h"
#include "core/log.h"
#include "memory/db.h"
#include "memory/fold/git.h"
#include "memory/fold/mirror.h"
#include "memory/fold/model.h"
#include "core/files.h"
#include "core/unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace quorvane::fold::lifecycle {

namespace {

using nlohmann::json;

// These limits go to check_text and count bytes, while the limits for names and titles count
// characters. A title therefore has to pass both max_text_bytes and max_title_chars.
constexpr std::size_t max_goal_bytes = 4096;
constexpr std::size_t max_text_bytes = 16384;
constexpr std::size_t max_request_bytes = 4096;

// Builds the refusal for a task whose status does not allow the operation, for example "task 3 is
// merged". The status named is the one in the given row, so pass a freshly read task.
MemoryError task_is(const FoldTask& task)
{
    return MemoryError::refused(fmt::format("task {} is {}", task.seq, to_string(task.status)));
}

// Runs the completion step after a drop or a merge. That change is committed already and stands,
// so a failure here is a warning, not the operation's error. True when the fold became done.
bool finish_fold(Connection& conn, std::string_view fold_id)
{
    // complete_if_finished begins its own immediate transaction, so call this after the caller's
    // transaction has been committed and closed.
    auto const done = complete_if_finished(conn, fold_id);
    if (!done) {
        log::warn(log::From::memory_tool, "could not check whether the fold is done: {}", done.error().display());
        return false;
    }
    return *done;
}

// Picks the fold's name: the given one, trimmed, or else the first line of the goal. A given name
// that is too long is refused, because the user chose it; a name derived from the goal is
// shortened instead. A blank given name counts as none.
MemoryResult<std::string> fold_name(const NewFold& request, std::string_view goal)
{
    if (request.name) {
        const auto given = unicode::trim(*request.name);
        if (!given.empty()) {
            if (unicode::count_chars(given) > max_name_chars)
                return std::unexpected(
                    MemoryError::invalid_input(fmt::format("name is longer than {} characters", max_name_chars)));
            if (unicode::has_control_chars(given))
                return std::unexpected(MemoryError::invalid_input("name has control characters"));
            return std::string(given);
        }
    }
    // Without a newline, find returns npos and substr takes the whole goal. For "Fix
    // login\r\nDetails" this yields "Fix login\r"; the size test below shows that a newline
    // followed, so the "\r" belongs to the line end and is dropped.
    std::string_view first = goal.substr(0, goal.find('\n'));
    if (first.size() < goal.size() && !first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    first = unicode::trim(first);
    if (unicode::count_chars(first) <= max_name_chars)
        return std::string(first);
    // Keeps one character free for the ellipsis, then goes back to the last space so that no word
    // is cut in half. With a limit of 12, "Rework the login page" is cut to the 11 characters
    // "Rework the ", then to "Rework the", and gets the ellipsis. A line without a space is simply
    // cut at the limit less one.
    auto cut = unicode::first_scalars(first, max_name_chars - 1);
    if (const auto space = cut.rfind(' '); space != std::string_view::npos)
        cut = cut.substr(0, space);
    cut = unicode::trim(cut);
    return std::string(cut) + "\u2026";
}

// Uses the overload that reports through an error code, so nothing is thrown for a failed lookup
// of the current folder; the path then comes back as it was given.
std::filesystem::path absolute_path(const std::filesystem::path& path)
{
    std::error_code ec;
    auto result = std::filesystem::absolute(path, ec);
    return ec ? path : result;
}

// Makes missing parents as well. A folder that is already there is not an error, since
// create_directories leaves the code clear in that case.
MemoryResult<void> create_dirs(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        return std::unexpected(MemoryError::io_from_errno(ec.value()));
    return {};
}

// Reads the names of all the fold's member rows, with no further filter, so that add_member treats
// each of them as taken.
MemoryResult<std::vector<std::string>> all_member_names(Connection& conn, std::string_view fold_id)
{
    auto st = QV_TRY(conn.prepare("SELECT member FROM fold_members WHERE fold_id = ?1"));
    QV_TRY(st.bind(1, fold_id));
    std::vector<std::string> names;
    while (QV_TRY(st.step()))
        names.push_back(QV_TRY(model::member_name_from_row(st)));
    return names;
}

// A free member name: the name itself, else "{base}-2", "{base}-3" ... with the base cut short
// enough that every candidate is a valid member name of at most 24 bytes.
template<typename Taken>
std::string free_member_name(std::string_view name, const Taken& is_taken)
{
    // The wanted name is used unchanged when it is free; numbering starts only after that.
    if (!is_taken(name))
        return std::string(name);
    std::string_view base = name;
    // Takes an existing number off first, so that a taken "reviewer-2" counts on from "reviewer"
    // and becomes "reviewer-3" rather than "reviewer-2-2".
    while (!base.empty() && base.back() >= '0' && base.back() <= '9')
        base.remove_suffix(1);
    while (!base.empty() && base.back() == '-')
        base.remove_suffix(1);
    // A name made of digits alone is stripped to nothing, so the whole name serves as the base: a
    // taken "42" is followed by "42-2".
    if (base.empty())
        base = name;
    for (std::uint64_t n = 2;; ++n) {
        const auto suffix = fmt::format("-{}", n);
        // The room left for the base shrinks as the number grows: with a limit of 24 bytes, "-2"
        // leaves 22 and "-10" leaves 21.
        auto cut = base.substr(0, std::min(base.size(), max_member_name - suffix.size()));
        // The cut can land right behind a dash, which would give a double dash once the suffix is
        // added. At least one character stays, so the base cannot become empty here.
        while (cut.size() > 1 && cut.back() == '-')
            cut.remove_suffix(1);
        auto candidate = std::string(cut) + suffix;
        if (!is_taken(candidate))
            return candidate;
    }
}

// The local branch names of the repository; none when git cannot list them (the step that makes
// a branch then answers git's own error).
std::vector<std::string> local_branches(const std::filesystem::path& repo)
{
    constexpr std::string_view heads = "refs/heads/";
    std::vector<std::string> names;
    // Asks for the full ref name and strips the prefix here. Git's short form can keep part of the
    // prefix when a tag has the same name, and the comparison in branch_free would then miss the
    // branch.
    auto out = git::run(repo, { "for-each-ref", "--format=%(refname)", std::string(heads) });
    if (!out)
        return names;
    for (auto& line : git::lines_of(*out)) {
        if (line.starts_with(heads))
            names.push_back(line.substr(heads.size()));
    }
    return names;
}

// Whether git could make the branch next to these: no branch of that name, none below it
// ("fold/a/b" blocks "fold/a") and none above it ("fold/a" blocks "fold/a/b").
bool branch_free(const std::vector<std::string>& branches, std::string_view branch)
{
    // Git treats ref names like paths, so one name cannot be both a branch and the parent of
    // another. The test for '/' keeps mere prefixes apart: "fold/a" does not block "fold/a-b",
    // whose character at index 6 is '-'. The size comparison has to come first, because it keeps
    // that index inside the string.
    return std::none_of(branches.begin(), branches.end(), [&](const std::string& existing) {
        const auto below = [](std::string_view outer, std::string_view inner) {
            return inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/';
        };
        return existing == branch || below(branch, existing) || below(existing, branch);
    });
}

// Looks at the entry itself without following a link, so a dangling symlink counts as taken. A
// status that cannot be read, for instance for lack of permission, counts as taken too, because
// its type is then not not_found.
bool path_taken(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// What one creation or member add has made so far: worktrees, branches and a folder. Unless the
// operation keeps them, they are removed again, so that a failure leaves the repository and the
// folds folder as they were and a retry can take the same names.
class Leftovers {
public:
    explicit Leftovers(std::filesystem::path repo) : m_repo(std::move(repo)) { }
    // A copy would run the removal a second time, and could do so after the original had been told
    // to keep everything.
    Leftovers(const Leftovers&) = delete;
    Leftovers& operator=(const Leftovers&) = delete;
    ~Leftovers()
    {
        // Reached on each way out of the scope, including the early returns of QV_TRY, so the
        // steps of a creation need no cleanup code of their own.
        if (!m_kept)
            remove();
    }

    // A folder that did not exist before this call.
    void folder(std::filesystem::path path) { m_folder = std::move(path); }
    // A worktree this call asks git for: whatever git registered there is this call's.
    void worktree(std::filesystem::path path) { m_worktrees.push_back(std::move(path)); }
    // A branch that was free when this call began and that git is about to make.
    void branch(std::string name) { m_branches.push_back(std::move(name)); }
    // Call this after the commit and not before: from here on nothing is removed, so a later
    // failure to store the rows would leave branches and worktrees without a fold.
    void keep() { m_kept = true; }

private:
    void remove()
    {
        // The order matters. Git refuses to delete a branch that is checked out in a worktree, so
        // worktrees go before branches, the last one made first. The folder goes at the end
        // because the worktrees lie inside it.
        for (auto it = m_worktrees.rbegin(); it != m_worktrees.rend(); ++it) {
            // One --force removes a worktree despite changed or untracked files; git wants the
            // second one when the worktree is locked.
            if (path_taken(*it))
                warn(git::run(m_repo, { "worktree", "remove", "--force", "--force", files::utf8_lossy(it->string()) }));
        }
        // Uses -D because these branches need not be merged anywhere, and -d would refuse such a
        // branch.
        for (const auto& branch : m_branches) {
            if (git::ref_exists(m_repo, branch))
                warn(git::run(m_repo, { "branch", "-D", branch }));
        }
        // In add_member this is the worktree's own path, which git may have removed a moment ago;
        // remove_all does not report a missing path as an error.
        if (m_folder) {
            std::error_code ec;
            std::filesystem::remove_all(*m_folder, ec);
            if (ec)
                log::warn(log::From::memory_tool, "could not remove {}: {}", m_folder->string(), ec.message());
        }
    }

    // Removal runs from the destructor, where no caller can receive an error, so a failure is
    // logged and the remaining steps still run.
    template<typename T>
    static void warn(const MemoryResult<T>& result)
    {
        if (!result)
            log::warn(log::From::memory_tool, "could not undo a failed step: {}", result.error().display());
    }

    std::filesystem::path m_repo;
    std::optional<std::filesystem::path> m_folder;
    // Worktrees and branches are recorded before git is asked to make them, because git can fail
    // after doing part of the work. An entry may therefore name something that does not exist,
    // which is why remove() tests for each one first.
    std::vector<std::filesystem::path> m_worktrees;
    std::vector<std::string> m_branches;
    bool m_kept = false;
};

// What a creation writes into its folder before it makes anything, so that a creation killed
// midway can be taken back by the next one: "create.json" names the repository, worktrees and
// branches it will make, and "create.lock" stays locked while it runs. Both go once the fold's
// row is stored.
constexpr std::string_view create_plan_file = "create.json";
constexpr std::string_view create_lock_file = "create.lock";

// Owns the descriptor that holds the creation's lock. Ownership moves with m_fd, and -1 marks an
// object that has nothing to close, so a moved-from marker does not release the lock of its
// successor.
class CreateMarker {
public:
    static MemoryResult<CreateMarker> write(const std::filesystem::path& folder, const std::filesystem::path& repo,
        const std::vector<std::filesystem::path>& worktrees, const std::vector<std::string>& branches)
    {
        const auto lock_path = folder / create_lock_file;
        // O_CLOEXEC keeps the descriptor out of the git processes started later; a child that
        // inherited it could hold the lock after this process has ended. O_NOFOLLOW makes the open
        // fail when a symlink stands in the file's place.
        const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return std::unexpected(MemoryError::io_from_errno(errno));
        // Wrapped before the lock is taken, so the error returns below close the descriptor
        // through the destructor.
        CreateMarker marker(folder, fd);
        if (::flock(fd, LOCK_EX) != 0)
            return std::unexpected(MemoryError::io_from_errno(errno));
        // Written while the lock is held. settle_interrupted_creates starts from the plan file, so
        // whoever finds this plan while the creation runs also finds the lock taken and leaves the
        // folder alone.
        json plan { { "repo", files::utf8_lossy(repo.string()) }, { "worktrees", json::array() },
            { "branches", branches } };
        for (const auto& worktree : worktrees)
            plan["worktrees"].push_back(files::utf8_lossy(worktree.string()));
        QV_TRY(files::replace_file(folder / create_plan_file, plan.dump()));
        return marker;
    }
    CreateMarker(CreateMarker&& other) noexcept
        : m_folder(std::move(other.m_folder))
        , m_fd(std::exchange(other.m_fd, -1))
    {
    }
    CreateMarker(const CreateMarker&) = delete;
    CreateMarker& operator=(const CreateMarker&) = delete;
    CreateMarker& operator=(CreateMarker&&) = delete;
    ~CreateMarker()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // The creation is stored: the folder is an ordinary fold's.
    void finish()
    {
        ::unlink((m_folder / create_plan_file).c_str());
        ::unlink((m_folder / create_lock_file).c_str());
    }

private:
    CreateMarker(std::filesystem::path folder, int fd) : m_folder(std::move(folder)), m_fd(fd) { }
    std::filesystem::path m_folder;
    int m_fd;
};

// Holds the fold's merge lock: git's merge, abort and the recording of one merge never meet
// another process's in the one integration worktree.
class MergeLock {
public:
    // Waits until the lock is free. The file stays in the folder after release: deleting it would
    // let one process lock the old file while another locks a new one under the same name.
    static MemoryResult<MergeLock> take(const std::filesystem::path& folder)
    {
        const auto path = folder / "merge.lock";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return std::unexpected(MemoryError::io_from_errno(errno));
        MergeLock lock(fd);
        // A signal can interrupt the wait with EINTR, which is no failure, so the call is
        // repeated. With another error, the return closes the descriptor through the lock object.
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR)
                return std::unexpected(MemoryError::io_from_errno(errno));
        }
        return lock;
    }
    MergeLock(MergeLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) { }
    MergeLock(const MergeLock&) = delete;
    MergeLock& operator=(const MergeLock&) = delete;
    MergeLock& operator=(MergeLock&&) = delete;
    ~MergeLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing the last descriptor releases the lock
    }

private:
    explicit MergeLock(int fd) : m_fd(fd) { }
    int m_fd;
};

} // namespace

// Takes a trailing number off a member name, the counterpart of free_member_name: "reviewer-2"
// gives "reviewer", while "code-reviewer" stays whole because its tail is not a number. A name
// whose last dash is its first character, such as "-2", is also left whole, so the result is not
// empty.
std::string agent_of(std::string_view member)
{
    const auto dash = member.rfind('-');
    if (dash == std::string_view::npos || dash == 0)
        return std::string(member);
    const auto tail = member.substr(dash + 1);
    if (std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(member.substr(0, dash));
    return std::string(member);
}

// Opens no transaction of its own; create_fold and add_member call it inside theirs, so that the
// row and the audit event are stored together. The stored worktree path is built here from the
// fold's folder, and it has to match the path given to git.
MemoryResult<void> insert_member(Connection& conn, std::string_view fold_id, std::string_view member,
    std::string_view role, const std::filesystem::path& fold_folder, std::string_view branch)
{
    auto st = QV_TRY(conn.prepare("INSERT INTO fold_members (fold_id, member, agent, role, worktree, branch, "
                                  "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    QV_TRY(st.bind_all(fold_id, member, agent_of(member), role,
        files::utf8_lossy((fold_folder / "wt" / member).string()), branch, ids::now_timestamp()));
    QV_TRY(st.run());
    return {};
}

// Finds a slug that no fold uses and whose branches git could make. Starting with a counter of 1,
// "login" is tried as "login", then "login-2", then "login-3". The counter is left at the next
// untried number, so a further call with it goes on from there.
std::string unused_slug(std::int64_t& counter, Connection& conn, const std::filesystem::path& repo,
    const std::string& slug, const std::vector<std::string>& members)
{
    const auto branches = local_branches(repo);
    for (;;) {
        const auto n = counter++;
        auto candidate = n == 1 ? slug : fmt::format("{}-{}", slug, n);
        if (model::resolve_fold(conn, candidate))
            continue;
        const auto free = [&](std::string_view member) {
            return branch_free(branches, fmt::format("fold/{}/{}", candidate, member));
        };
        // The integration branch and each member's branch must all be free; one blocked name
        // rejects the whole candidate, because the branches of a fold share the slug.
        if (!free("integration") || !std::all_of(members.begin(), members.end(), free))
            continue;
        return candidate;
    }
}

// Checks the input before anything is made, then does the git work outside the transaction, so the
// database's write lock is not held while git runs. The rows are stored last.
MemoryResult<Fold> create_fold(Connection& conn, const Identity& identity, const NewFold& request)
{
    const auto goal = QV_TRY(check_text("goal", request.goal, max_goal_bytes));
    const auto name = QV_TRY(fold_name(request, goal));
    if (request.members.empty())
        return std::unexpected(MemoryError::invalid_input("a fold needs at least one member"));
    // Each name is searched among the ones before it, so a result other than position i is an
    // earlier duplicate. For "a", "b", "a", the third search covers the first two and stops at 0
    // instead of 2.
    for (std::size_t i = 0; i < request.members.size(); ++i) {
        const auto& member = request.members[i];
        QV_TRY(check_member_name(member));
        if (std::find(request.members.begin(), request.members.begin() + static_cast<std::ptrdiff_t>(i), member)
            != request.members.begin() + static_cast<std::ptrdiff_t>(i))
            return std::unexpected(MemoryError::invalid_input(fmt::format("member {} is listed twice", member)));
    }
    if (request.lead
        && std::find(request.members.begin(), request.members.end(), *request.lead) == request.members.end())
        return std::unexpected(MemoryError::invalid_input(fmt::format("lead {} is not a member", *request.lead)));

    const auto repo = QV_TRY(git::common_dir(request.repo_dir));
    // Without a given base, the fold starts from the branch checked out in the main checkout. With
    // a detached HEAD symbolic-ref fails, and so does the creation, before anything has been made.
    const auto base = request.base ? *request.base : QV_TRY(git::run(repo, { "symbolic-ref", "--short", "HEAD" }));
    // The base reaches git only as refs/heads/<base>, after git has accepted it as a branch name,
    // so no input can read as an option or name some other ref.
    if (!git::valid_branch_name(repo, base))
        return std::unexpected(MemoryError::invalid_input(fmt::format("'{}' is not a valid branch name", base)));
    if (!git::ref_exists(repo, base))
        return std::unexpected(MemoryError::git(fmt::format("branch {} does not exist", base)));

    // Git runs with "-C" in the repository and would resolve a relative worktree path from there,
    // while the folder calls here resolve it from the current folder. An absolute path means the
    // same place to both.
    const auto folds = absolute_path(request.folds_dir ? *request.folds_dir : folds_dir());
    // What an earlier creation killed midway made goes first, so this one can take its names.
    settle_interrupted_creates(conn, folds);
    auto slug = slugify(name);
    // When the name yields just "fold", the goal gets a try. If that yields "fold" as well, the
    // slug is kept, and unused_slug tells it apart by number.
    if (slug == "fold")
        slug = slugify(goal);
    std::int64_t counter = 1;
    slug = unused_slug(counter, conn, repo, slug, request.members);
    auto id = ids::new_id();
    // The folder has to be new, because a failure below removes it with everything in it.
    while (path_taken(folds / id))
        id = ids::new_id();
    const auto folder = folds / id;
    const auto integration = fmt::format("fold/{}/integration", slug);

    // Set up before the first folder is made, so that a failure halfway through create_dirs is
    // cleaned up as well.
    Leftovers made(repo);
    made.folder(folder);
    QV_TRY(create_dirs(folder / "wt"));
    // The plan lists the worktrees and branches before any of them exists. Keep it in step with
    // the git calls below: something made there but not named here would outlive a killed
    // creation.
    std::vector<std::filesystem::path> planned_worktrees { folder / "wt" / "_integration" };
    std::vector<std::string> planned_branches { integration };
    for (const auto& member : request.members) {
        planned_worktrees.push_back(folder / "wt" / member);
        planned_branches.push_back(fmt::format("fold/{}/{}", slug, member));
    }
    auto marker = QV_TRY(CreateMarker::write(folder, repo, planned_worktrees, planned_branches));
    made.branch(integration);
    QV_TRY(git::create_branch(repo, integration, fmt::format("refs/heads/{}", base)));
    made.worktree(folder / "wt" / "_integration");
    QV_TRY(git::worktree_add(repo, folder / "wt" / "_integration", integration));
    for (const auto& member : request.members) {
        const auto branch = fmt::format("fold/{}/{}", slug, member);
        made.branch(branch);
        made.worktree(folder / "wt" / member);
        // Member branches start from the integration branch, which still points at the base's
        // commit here, so all members begin at the same state.
        QV_TRY(git::worktree_add_branch(repo, branch, folder / "wt" / member, integration));
    }

    // Installs are stored as allowed only together with hands_off; under another autopilot setting
    // the request is recorded as false.
    const bool allow_installs = request.allow_installs && request.autopilot == Autopilot::hands_off;
    const auto repo_text = files::utf8_lossy(repo.string());
    {
        // The fold, its members and the audit event go into one transaction, so other processes do
        // not see a fold without its members.
        auto tx = QV_TRY(db::begin_immediate(conn));
        auto insert = QV_TRY(conn.prepare(
            "INSERT INTO folds (id, slug, goal, repo, base_branch, integration_branch, folder, created_by, "
            "created_at, updated_at, name, autopilot, allow_installs) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9, ?10, ?11, ?12)"));
        // The timestamp is bound once as ?9 and fills both created_at and updated_at, so a new
        // fold starts with the two equal.
        QV_TRY(insert.bind_all(id, slug, goal, repo_text, base, integration, files::utf8_lossy(folder.string()),
            identity.agent, ids::now_timestamp(), name, to_string(request.autopilot), allow_installs));
        QV_TRY(insert.run());
        for (const auto& member : request.members) {
            const bool is_lead = request.lead && *request.lead == member;
            QV_TRY(insert_member(
                conn, id, member, is_lead ? "lead" : "member", folder, fmt::format("fold/{}/{}", slug, member)));
        }
        QV_TRY(model::audit_fold_event(conn, identity, "fold.create", id,
            json {
                { "name", name },
                { "slug", slug },
                { "repo", repo_text },
                { "base", base },
                { "members", string_list(request.members) },
                { "lead", opt_str(request.lead) },
                { "autopilot", to_string(request.autopilot) },
                { "allowInstalls", allow_installs },
            }));
        QV_TRY(tx.commit());
    }
    // The stored rows now point at these worktrees and branches, so they must stay. If the process
    // is killed before the marker files are gone, the next creation finds the row and deletes just
    // those two files.
    made.keep();
    marker.finish();
    mirror::refresh_mirror(conn, id);
    return model::resolve_fold(conn, id);
}

// Goes through the folds folder and takes back what dead creations left, using the same removal as
// a failed creation. A folds folder that does not exist yet sets the error code, and the loop does
// not run.
void settle_interrupted_creates(Connection& conn, const std::filesystem::path& folds)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folds, ec), end; !ec && it != end; it.increment(ec)) {
        const auto folder = it->path();
        // No plan file means an ordinary fold's folder, or one where the creation had not yet come
        // to making branches.
        auto plan_text = files::read_file(folder / create_plan_file);
        if (!plan_text)
            continue;
        // Opened without O_CREAT, so a folder that lacks the lock file is passed over. The
        // descriptor stays open to the end of this round, so another process that arrives
        // meanwhile sees the lock taken and skips the folder.
        const int fd = ::open((folder / create_lock_file).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked: that creation still runs.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // The folder's name is the fold's id, as create_fold chose it. A row under that id means
        // the creation got past its commit and was stopped before it deleted the marker files.
        auto stored = conn.prepare("SELECT COUNT(*) FROM folds WHERE id = ?1");
        const bool has_row = stored && stored->bind(1, folder.filename().string()) && stored->step().value_or(false)
            && stored->column_int64(0).value_or(1) > 0;
        // With exceptions turned off, a malformed plan parses to a value that is not an object.
        // The folder is then left as it is, since nothing tells what belongs to it.
        const json plan = json::parse(*plan_text, nullptr, false);
        if (!has_row && plan.is_object() && plan.value("repo", json()).is_string()) {
            const std::filesystem::path repo = plan["repo"].get<std::string>();
            {
                // Exists for its destructor: it is filled from the plan and keep() is not called,
                // so the removal happens at the closing brace. The inner scope makes sure that
                // this is over before the prune below.
                Leftovers left(repo);
                left.folder(folder);
                for (const auto& worktree : plan.value("worktrees", json::array()))
                    if (worktree.is_string())
                        left.worktree(worktree.get<std::string>());
                for (const auto& branch : plan.value("branches", json::array()))
                    if (branch.is_string())
                        left.branch(branch.get<std::string>());
            }
            // A worktree git had begun to register when the kill came has no folder any more.
            (void)git::run(repo, { "worktree", "prune" });
        } else if (has_row) {
            ::unlink((folder / create_plan_file).c_str());
            ::unlink((folder / create_lock_file).c_str());
        }
        ::close(fd);
    }
}

// Adds a member under the wanted name or a numbered variant, and returns the name actually used,
// which can differ from the one asked for.
MemoryResult<std::string> add_member(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::string_view name)
{
    QV_TRY(check_member_name(name));
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    const auto names = QV_TRY(all_member_names(conn, fold.id));
    const std::filesystem::path folder(fold.folder);
    const auto branches = local_branches(fold.repo);
    // A name must be free in three places: the member rows, the branches and the folder on disk.
    // The disk test also protects the cleanup below, which would otherwise delete a folder that
    // was there before this call.
    const auto member = free_member_name(name, [&](std::string_view candidate) {
        return std::find(names.begin(), names.end(), candidate) != names.end()
            || !branch_free(branches, fmt::format("fold/{}/{}", fold.slug, candidate))
            || path_taken(folder / "wt" / candidate);
    });
    const auto branch = fmt::format("fold/{}/{}", fold.slug, member);
    const auto worktree = folder / "wt" / member;
    Leftovers made(fold.repo);
    made.folder(worktree);
    made.branch(branch);
    made.worktree(worktree);
    // Starts from the integration branch as it stands now, so a member who joins late begins with
    // the work merged so far.
    QV_TRY(git::worktree_add_branch(fold.repo, branch, worktree, fold.integration_branch));
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        QV_TRY(insert_member(conn, fold.id, member, "member", folder, branch));
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(model::audit_fold_event(conn, identity, "fold.member.add", fold.id, json { { "member", member } }));
        QV_TRY(tx.commit());
    }
    made.keep();
    mirror::refresh_mirror(conn, fold.id);
    return member;
}

// Changes just the fold's row, with its audit event; branches and worktrees are not touched here.
MemoryResult<Fold> end_fold(Connection& conn, const Identity& identity, std::string_view fold_key)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        // Read again under the lock: another process may have ended it meanwhile.
        const auto current = QV_TRY(model::load_live_fold(conn, fold.id));
        const auto now = ids::now_timestamp();
        auto update = QV_TRY(
            conn.prepare("UPDATE folds SET status = 'archived', archived_at = ?1, updated_at = ?1 WHERE id = ?2"));
        QV_TRY(update.bind_all(now, fold.id));
        QV_TRY(update.run());
        // The "from" value comes from the read inside the transaction, so it names the status that
        // this update really replaced.
        QV_TRY(model::audit_fold_event(conn, identity, "fold.archive", fold.id, json { { "from", current.status } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return model::resolve_fold(conn, fold.id);
}

MemoryResult<FoldTask> add_task(Connection& conn, const Identity& identity, const Fold& fold,
    std::string_view created_by, std::string_view title_text, std::string_view body_text,
    const std::optional<std::string>& assignee, TaskStatus status)
{
    const auto title = QV_TRY(check_text("title", title_text, max_text_bytes));
    if (unicode::count_chars(title) > max_title_chars)
        return std::unexpected(
            MemoryError::invalid_input(fmt::format("title is longer than {} characters", max_title_chars)));
    std::string body;
    // A blank body skips check_text and is stored as empty text.
    if (!unicode::trim(body_text).empty())
        body = QV_TRY(check_text("body", body_text, max_text_bytes));
    // Called for its error alone, so that a task cannot be assigned to someone who is not a member
    // of the fold.
    if (assignee)
        QV_TRY(model::find_member(conn, fold.id, *assignee));

    std::int64_t seq = 0;
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        // Numbers run per fold: the first task gets 1, and after a highest number of 4 comes 5.
        // The read needs the write lock taken above; without it, two processes could compute the
        // same number.
        auto next = QV_TRY(conn.prepare("SELECT COALESCE(MAX(seq), 0) + 1 FROM fold_tasks WHERE fold_id = ?1"));
        QV_TRY(next.bind(1, fold.id));
        QV_TRY(next.step());
        seq = QV_TRY(next.column_int64(0));
        auto insert = QV_TRY(conn.prepare("INSERT INTO fold_tasks (id, fold_id, seq, title, body, status, assignee, "
                                          "created_by, created_at, updated_at) "
                                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)"));
        QV_TRY(insert.bind_all(
            ids::new_id(), fold.id, seq, title, body, to_string(status), assignee, created_by, ids::now_timestamp()));
        QV_TRY(insert.run());
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(model::audit_fold_event(conn, identity, "fold.task.create", fold.id,
            json { { "task", seq }, { "status", status }, { "assignee", opt_str(assignee) } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return model::task_by_seq(conn, fold.id, seq);
}

MemoryResult<FoldTask> add_user_task(Connection& conn, const Identity& identity, std::string_view fold_key,
    std::string_view title, std::string_view body, const std::optional<std::string>& assignee)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    // A task added before the plan's approval waits as a draft for approve_plan to open it; in a
    // fold past that stage it starts open.
    return add_task(conn, identity, fold, "user", title, body, assignee,
        fold.status == FoldStatus::draft ? TaskStatus::draft : TaskStatus::open);
}

MemoryResult<std::uint64_t> approve_plan(Connection& conn, const Identity& identity, std::string_view fold_key)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    // Shared by two tests of the same condition. The first answers early without taking the write
    // lock, and the one inside the transaction catches an approval by another process in between.
    const auto already = [] { return MemoryError::refused("the plan is already approved"); };
    if (fold.status != FoldStatus::draft)
        return std::unexpected(already());
    std::uint64_t opened = 0;
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        if (QV_TRY(model::load_live_fold(conn, fold.id)).status != FoldStatus::draft)
            return std::unexpected(already());
        auto open = QV_TRY(conn.prepare(
            "UPDATE fold_tasks SET status = 'open', updated_at = ?1 WHERE fold_id = ?2 AND status = 'draft'"));
        QV_TRY(open.bind_all(ids::now_timestamp(), fold.id));
        QV_TRY(open.run());
        // Has to be read before the next update runs, because changes() reports on the most recent
        // one.
        opened = static_cast<std::uint64_t>(conn.changes());
        // Returns before the fold's row is touched, so a plan without draft tasks stays a draft
        // and can be approved later.
        if (opened == 0)
            return std::unexpected(MemoryError::refused("the plan has no tasks yet"));
        auto activate = QV_TRY(
            conn.prepare("UPDATE folds SET status = 'active', approved_at = ?1, updated_at = ?1 WHERE id = ?2"));
        QV_TRY(activate.bind_all(ids::now_timestamp(), fold.id));
        QV_TRY(activate.run());
        QV_TRY(model::audit_fold_event(conn, identity, "fold.plan.approve", fold.id, json { { "tasks", opened } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold.id);
    return opened;
}

// The shared step behind approving, sending back and dropping a task: allowed lists the statuses
// it may leave, target the one it enters. The optional note is stored in the same transaction, so
// a task is not sent back without its reason. fold_id must be the resolved id; the callers look it
// up from the key first.
MemoryResult<FoldTask> set_task_status(Connection& conn, const Identity& identity, std::string_view fold_id,
    std::int64_t seq, const std::vector<TaskStatus>& allowed, TaskStatus target, std::string_view action,
    const std::optional<UserNote>& note)
{
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        // Tested under the write lock, so a drop or a send-back that raced an agent's report or
        // a merge is refused rather than overwriting it.
        const auto task = QV_TRY(model::task_by_seq(conn, fold_id, seq));
        if (std::find(allowed.begin(), allowed.end(), task.status) == allowed.end())
            return std::unexpected(task_is(task));
        auto update = QV_TRY(conn.prepare("UPDATE fold_tasks SET status = ?1, updated_at = ?2 WHERE id = ?3"));
        QV_TRY(update.bind_all(to_string(target), ids::now_timestamp(), task.id));
        QV_TRY(update.run());
        if (note)
            QV_TRY(model::add_note(conn, fold_id, task.id, "user", note->kind, note->body));
        QV_TRY(model::touch_fold(conn, fold_id));
        // The task was read before the update, so its status still holds the old value for "from".
        QV_TRY(model::audit_fold_event(
            conn, identity, action, fold_id, json { { "task", seq }, { "from", task.status }, { "to", target } }));
        QV_TRY(tx.commit());
    }
    mirror::refresh_mirror(conn, fold_id);
    return model::task_by_seq(conn, fold_id, seq);
}

MemoryResult<FoldTask> approve_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    if (fold.status == FoldStatus::draft)
        return std::unexpected(MemoryError::refused("approve the plan first"));
    // Opens a single draft task in a fold that is past its draft stage. Allowing just draft means
    // that a second approval is refused instead of resetting a task that is already being worked
    // on.
    return set_task_status(
        conn, identity, fold.id, seq, { TaskStatus::draft }, TaskStatus::open, "fold.task.approve", std::nullopt);
}

MemoryResult<FoldTask> request_changes(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq, std::string_view request)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    const auto body = QV_TRY(check_text("note", request, max_request_bytes));
    // Sends a task from review back to working. Until it is in review again, merge_task refuses
    // it.
    return set_task_status(conn, identity, fold.id, seq, { TaskStatus::review }, TaskStatus::working,
        "fold.merge.changes", UserNote { "changes", body });
}

MemoryResult<FoldTask> drop_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    // Merged and dropped are left out of the list, so merged work cannot be dropped and a second
    // drop is refused.
    auto task = QV_TRY(set_task_status(conn, identity, fold.id, seq,
        { TaskStatus::draft, TaskStatus::open, TaskStatus::working, TaskStatus::blocked, TaskStatus::review },
        TaskStatus::dropped, "fold.task.drop", std::nullopt));
    // The status change wrote the Markdown copy before the fold was done.
    if (finish_fold(conn, fold.id))
        mirror::refresh_mirror(conn, fold.id);
    return task;
}

MemoryResult<bool> complete_if_finished(Connection& conn, std::string_view fold_id)
{
    auto tx = QV_TRY(db::begin_immediate(conn));
    // Test and change are one statement, so no task can slip in between. With tasks merged,
    // dropped and review the fold stays active; once the last one is merged it becomes done. A
    // draft or archived fold is not matched, even when all its tasks are dropped.
    auto update = QV_TRY(conn.prepare(
        "UPDATE folds SET status = 'done', updated_at = ?1 WHERE id = ?2 AND status = 'active' AND NOT EXISTS "
        "(SELECT 1 FROM fold_tasks WHERE fold_id = ?2 AND status NOT IN ('merged', 'dropped'))"));
    QV_TRY(update.bind_all(ids::now_timestamp(), fold_id));
    QV_TRY(update.run());
    // True just for the call that made the change; a later call finds the fold no longer active
    // and answers false.
    bool const done = conn.changes() > 0;
    QV_TRY(tx.commit());
    return done;
}

// Merges the commit of a task under review into the integration worktree and records the result. A
// conflict is a normal outcome that carries the file names, not an error.
MemoryResult<MergeOutcome> merge_task(
    Connection& conn, const Identity& identity, std::string_view fold_key, std::int64_t seq)
{
    const auto fold = QV_TRY(model::load_live_fold(conn, fold_key));
    const std::filesystem::path folder(fold.folder);
    // Taken before the task is read, so a second merge of the same task waits and then finds it
    // merged instead of recording it twice.
    const auto lock = QV_TRY(MergeLock::take(folder));
    const auto task = QV_TRY(model::task_by_seq(conn, fold.id, seq));
    if (task.status != TaskStatus::review)
        return std::unexpected(task_is(task));
    if (!task.commit_sha)
        return std::unexpected(MemoryError::refused(fmt::format("task {} has no commit to merge", seq)));
    const auto& commit = *task.commit_sha;
    const auto message = fmt::format("Merge task {} ({}) from {}", seq, task.title, task.owner.value_or("?"));
    const auto worktree = folder / "wt" / "_integration";
    // Nobody works in the hidden integration worktree: a merge still open there was left by an
    // earlier refused merge, and would refuse every merge after it.
    if (git::merge_in_progress(worktree))
        QV_TRY(git::run(worktree, { "merge", "--abort" }));

    // When git fails here, the task has not been changed and is still in review, so the merge can
    // be tried again.
    const auto merged = QV_TRY(git::merge_into(worktree, commit, message));
    // On a conflict just the audit event is written. The task stays in review, where it can be
    // merged again or sent back with request_changes.
    if (merged.kind == MergeOutcome::Kind::conflict) {
        auto tx = QV_TRY(db::begin_immediate(conn));
        QV_TRY(model::audit_fold_event(conn, identity, "fold.merge.conflict", fold.id,
            json { { "task", seq }, { "files", string_list(merged.files) } }));
        QV_TRY(tx.commit());
        return merged;
    }

    const auto& head = merged.head;
    {
        auto tx = QV_TRY(db::begin_immediate(conn));
        // The status is tested again in the update because dropping and sending back do not take
        // the merge lock, so either can happen while git is merging.
        auto update = QV_TRY(conn.prepare("UPDATE fold_tasks SET status = 'merged', merged_sha = ?1, updated_at = ?2 "
                                          "WHERE id = ?3 AND status = 'review'"));
        QV_TRY(update.bind_all(head, ids::now_timestamp(), task.id));
        QV_TRY(update.run());
        // Dropped or sent back while git merged: the merge commit stays, the task is not revived.
        if (conn.changes() == 0)
            return std::unexpected(task_is(QV_TRY(model::task_by_seq(conn, fold.id, seq))));
        QV_TRY(model::touch_fold(conn, fold.id));
        QV_TRY(model::audit_fold_event(
            conn, identity, "fold.merge", fold.id, json { { "task", seq }, { "commit", commit }, { "head", head } }));
        QV_TRY(tx.commit());
    }
    // The result is not needed: the mirror is refreshed next in either case, and by then shows
    // both the merged task and a fold that has just become done.
    finish_fold(conn, fold.id);
    mirror::refresh_mirror(conn, fold.id);
    return merged;
}

} // namespace quorvane::fold::lifecycle
