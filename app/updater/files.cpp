/*
 * Keeps the updater's small records and moves whole install folders into place. Records go through
 * write_file_atomically, which fills a temporary file and renames it over the old one; the readers
 * answer none for content they cannot accept. Folders are first completed in a hidden sibling from
 * make_sibling, then handed to replace_folder, which swaps them with the target.
 * settle_interrupted_swap recognises the same sibling names at start-up and finishes or undoes
 * what a crash cut short, so it must not run while an install, copy or swap on that target is
 * under way.
 */
#include "app/updater/files.h"

#include "core/files.h"
#include "core/log.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace quorvane::updater {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // A read error can leave part of the content in `text`; answering none keeps a caller from
    // taking that part for the whole.
    if (in.bad())
        return std::nullopt;
    return text;
}

// An optional string member: absent or null is none; any other type makes the record invalid.
bool optional_string(const nlohmann::json& object, const char* key, std::optional<std::string>& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}

CoreError io_failure(std::string_view what, const fs::path& path, int err)
{
    return CoreError::io(fmt::format("{} {}: {}", what, path.string(), std::strerror(err)));
}

#ifdef QUORVANE_TEST_HOOKS
struct TestHooks {
    std::mutex mutex;
    std::function<void(std::string_view)> before_rename;
    std::atomic<bool> two_renames { false };
};

TestHooks& test_hooks()
{
    static TestHooks hooks;
    return hooks;
}

void before_rename(std::string_view purpose)
{
    // The hook is copied under the lock and called after it is released, so a hook may itself call
    // set_rename_hook_for_tests without a deadlock.
    std::function<void(std::string_view)> hook;
    {
        std::lock_guard lock(test_hooks().mutex);
        hook = test_hooks().before_rename;
    }
    if (hook)
        hook(purpose);
}

bool two_rename_swap()
{
    return test_hooks().two_renames;
}
#else
void before_rename(std::string_view) { }

constexpr bool two_rename_swap()
{
    return false;
}
#endif

// Makes the renames in a folder durable. Called once the rename is done: a folder that cannot be
// synced leaves the new folder in place, so the install or swap stands and is not undone.
void sync_renames(const fs::path& folder)
{
    if (auto synced = files::sync_folder(folder); !synced)
        log::warn(log::From::quorvane, "the renames in {} may not survive a crash: {}", folder.string(),
            synced.error().display());
}

// The purposes of the folders made beside a target (make_sibling), which only an interrupted
// install, copy or swap leaves behind.
constexpr std::string_view sibling_purposes[] = { "staging", "old", "copy" };

// Whether `name` is one of `target`'s siblings of that purpose: ".<target>.<purpose>-XXXXXX".
bool is_sibling(const std::string& name, const std::string& target, std::string_view purpose)
{
    // For target "app" and purpose "old" the prefix is ".app.old-", 9 characters, so a matching
    // name has 15: mkdtemp fills in exactly six. The format must stay the same as in make_sibling,
    // or leftovers are no longer found.
    auto prefix = fmt::format(".{}.{}-", target, purpose);
    return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

} // namespace

#ifdef QUORVANE_TEST_HOOKS
void set_rename_hook_for_tests(std::function<void(std::string_view)> hook)
{
    std::lock_guard lock(test_hooks().mutex);
    test_hooks().before_rename = std::move(hook);
}

void use_two_rename_swap_for_tests(bool two_renames)
{
    test_hooks().two_renames = two_renames;
}
#endif

Result<void> write_file_atomically(const fs::path& path, std::string_view text)
{
    // The temporary file lies in the same folder as `path`, because a rename is atomic only within
    // one file system.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return std::unexpected(io_failure("cannot write", path, errno));
    // mkstemp creates the file with mode 0600; fchmod sets 0644 whatever the umask is.
    if (::fchmod(fd, 0644) != 0) {
        // close and unlink may overwrite errno, so the cause is saved before the clean-up.
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(io_failure("cannot write", path, err));
    }
    before_rename(path.filename().string());
    if (auto replaced = files::replace_with_temp(fd, temp, path, text); !replaced)
        return std::unexpected(CoreError::io("cannot write " + replaced.error().text));
    return {};
}

std::optional<Pending> read_pending(const fs::path& data_dir)
{
    auto text = read_text(data_dir / pending_file);
    if (!text)
        return std::nullopt;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check turns into none.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    Pending p;
    auto from = doc.find("from");
    auto to = doc.find("to");
    auto launches = doc.find("launches");
    // The types are checked before any get, which would throw on a mismatch. A launch count
    // written as 1.0 is a float and is refused here.
    if (from == doc.end() || !from->is_string() || to == doc.end() || !to->is_string() || launches == doc.end()
        || !launches->is_number_integer())
        return std::nullopt;
    // The parser stores non-negative integers as unsigned and negative ones as signed, so this
    // test separates the two. The range check comes before the narrowing cast: 4294967296 is
    // refused where the cast would have made it 0.
    if (launches->is_number_unsigned()) {
        auto n = launches->get<std::uint64_t>();
        if (n > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        p.launches = static_cast<std::uint32_t>(n);
    } else {
        return std::nullopt; // negative
    }
    p.from = from->get<std::string>();
    p.to = to->get<std::string>();
    std::optional<std::string> backup;
    if (!optional_string(doc, "backup", backup) || !optional_string(doc, "notes", p.notes))
        return std::nullopt;
    if (backup)
        p.backup = fs::path(*backup);
    return p;
}

Result<void> write_pending(const fs::path& data_dir, const Pending& pending)
{
    // The ordered variant keeps members in the order they are set; the plain json type would sort
    // them by name.
    nlohmann::ordered_json doc;
    doc["from"] = pending.from;
    doc["to"] = pending.to;
    doc["backup"] = pending.backup ? nlohmann::ordered_json(pending.backup->string()) : nlohmann::ordered_json(nullptr);
    doc["launches"] = pending.launches;
    doc["notes"] = pending.notes ? nlohmann::ordered_json(*pending.notes) : nlohmann::ordered_json(nullptr);
    std::string text;
    try {
        // dump throws when a string is not valid UTF-8, be it the backup path, a version or the
        // notes. Nothing has been written by then, so an earlier record stays.
        text = doc.dump(2);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(CoreError::json(e.what()));
    }
    return write_file_atomically(data_dir / pending_file, text);
}

Result<void> write_skip(const fs::path& data_dir, std::string_view version)
{
    return write_file_atomically(data_dir / skip_file, version);
}

std::optional<std::string> read_skip(const fs::path& data_dir)
{
    auto text = read_text(data_dir / skip_file);
    if (!text)
        return std::nullopt;
    constexpr std::string_view blanks = " \t\r\n\v\f";
    // For " 1.2.0\n" the first non-blank is at 1 and the last at 5, so 5 characters from position
    // 1 are kept. Once a first one is found, a last one exists too.
    auto first = text->find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::nullopt;
    auto last = text->find_last_not_of(blanks);
    return text->substr(first, last - first + 1);
}

std::optional<fs::path> bundle_path(const fs::path& executable)
{
    // For /opt/app/bin/prog the folder is /opt/app/bin and the bundle /opt/app. A relative
    // "bin/prog" has no parent above "bin", so it yields none.
    fs::path folder = executable.parent_path();
    if (folder.empty() || folder.filename() != "bin")
        return std::nullopt;
    fs::path bundle = folder.parent_path();
    if (bundle.empty() || bundle == folder)
        return std::nullopt;
    // With an error code the check does not throw; a marker that cannot be examined counts as
    // absent.
    std::error_code ec;
    if (!fs::is_regular_file(bundle / install_marker, ec))
        return std::nullopt;
    return bundle;
}

Result<fs::path> make_sibling(const fs::path& target, std::string_view purpose)
{
    // mkdtemp replaces the six X in place, so afterwards `pattern` holds the name of the folder it
    // made. `target` must not end in a slash, since its filename would then be empty.
    std::string pattern
        = (target.parent_path() / fmt::format(".{}.{}-XXXXXX", target.filename().string(), purpose)).string();
    if (!::mkdtemp(pattern.data()))
        return std::unexpected(io_failure("cannot create a folder beside", target, errno));
    return fs::path(pattern);
}

Result<void> replace_folder(const fs::path& fresh, const fs::path& target)
{
    std::error_code ignored;
    // Each failure after this point goes through here, so `fresh` is used up whether the call
    // succeeds or not, and callers need not remove it.
    auto give_up = [&](CoreError error) -> Result<void> {
        fs::remove_all(fresh, ignored);
        return std::unexpected(std::move(error));
    };
    const auto parent = target.parent_path();
    // The link itself is examined, not what it points to, so a dangling symbolic link still counts
    // as an existing target.
    if (fs::exists(fs::symlink_status(target, ignored))) {
        // One exchange, so the target's name always holds a whole folder; `fresh` then holds
        // the old one until it is removed.
        if (!two_rename_swap()) {
            before_rename("exchange " + target.filename().string());
            if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
                sync_renames(parent);
                // After the exchange the path `fresh` names the old folder, so this removes the
                // old program and not the new one.
                fs::remove_all(fresh, ignored);
                return {};
            }
            // These three codes are taken to mean that the exchange is not supported, and lead on
            // to the two renames. Any other error ends the attempt with the target untouched.
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
                return give_up(io_failure("cannot move into place", target, errno));
        }
        // A file system without the exchange: the target is renamed aside first, which leaves a
        // moment without it; start-up puts back what a crash then leaves (settle_interrupted_swap).
        auto parked = make_sibling(target, "old");
        // The parked folder is new and empty, which lets the rename below put the target folder in
        // its place.
        if (!parked)
            return give_up(parked.error());
        before_rename("aside " + target.filename().string());
        if (::rename(target.c_str(), parked->c_str()) != 0) {
            int err = errno;
            // The rename did not happen, so the parked folder is still empty and a plain remove is
            // enough.
            fs::remove(*parked, ignored);
            return give_up(io_failure("cannot move aside", target, err));
        }
        before_rename("into " + target.filename().string());
        if (::rename(fresh.c_str(), target.c_str()) != 0) {
            // errno is saved first, because the rename that puts the old folder back may change
            // it.
            int err = errno;
            (void)::rename(parked->c_str(), target.c_str());
            return give_up(io_failure("cannot move into place", target, err));
        }
        // The renames are synced before the old folder is deleted, so the old copy is still there
        // while the new name may not have reached the disk.
        sync_renames(parent);
        fs::remove_all(*parked, ignored);
        return {};
    }
    before_rename("into " + target.filename().string());
    if (::rename(fresh.c_str(), target.c_str()) != 0)
        return give_up(io_failure("cannot move into place", target, errno));
    sync_renames(parent);
    return {};
}

Result<void> settle_interrupted_swap(const fs::path& target, const std::function<bool(const fs::path&)>& complete)
{
    const auto parent = target.parent_path();
    const auto name = target.filename().string();
    std::error_code ec;
    struct Leftover {
        fs::path path;
        std::string_view purpose;
        fs::file_time_type time;
    };
    std::vector<Leftover> leftovers;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        auto file = it->path().filename().string();
        for (auto purpose : sibling_purposes)
            if (is_sibling(file, name, purpose)) {
                // When the time cannot be read, the library answers the earliest one, so such a
                // leftover sorts as the oldest of its purpose.
                std::error_code no_time;
                leftovers.push_back({ it->path(), purpose, it->last_write_time(no_time) });
            }
    }
    // A missing parent folder just means there is nothing to settle. Any other listing error
    // returns before anything is moved or removed, since the list may be incomplete.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return std::unexpected(CoreError::io(fmt::format("{}: {}", parent.string(), ec.message())));
    if (leftovers.empty())
        return {};
    if (!fs::exists(fs::symlink_status(target, ec))) {
        // Cut off between the two renames of a swap. A finished copy (a backup or a rollback's
        // restore) is moved in, else the folder set aside is put back (the install undone), else
        // a finished package is moved in.
        auto rank = [](std::string_view purpose) { return purpose == "copy" ? 0 : purpose == "old" ? 1 : 2; };
        std::sort(leftovers.begin(), leftovers.end(), [&](const Leftover& a, const Leftover& b) {
            if (rank(a.purpose) != rank(b.purpose))
                return rank(a.purpose) < rank(b.purpose);
            // Among leftovers of the same purpose the newest is tried first.
            return a.time > b.time;
        });
        // The first leftover that is both accepted and renamed ends the search; a refusal or a
        // failed rename moves on to the next.
        for (const auto& leftover : leftovers)
            if (complete(leftover.path) && ::rename(leftover.path.c_str(), target.c_str()) == 0) {
                sync_renames(parent);
                break;
            }
    }
    // The leftover that was moved in no longer exists under its old path, so removing that path
    // does nothing. Failed removals are not reported, and a later start finds those folders again.
    for (const auto& leftover : leftovers)
        fs::remove_all(leftover.path, ec);
    return {};
}

Result<void> copy_bundle(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    auto status = fs::status(source, ec);
    if (ec)
        return std::unexpected(CoreError::io(fmt::format("{}: {}", source.string(), ec.message())));
    if (!fs::is_directory(status))
        return std::unexpected(CoreError::io(source.string() + " is not a folder"));
    auto copy = QV_TRY(make_sibling(target, "copy"));
    // The sibling already exists, so the content of `source` is copied into it rather than as a
    // folder below it.
    fs::copy(source, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    // mkdtemp made the top folder with mode 0700, so it has to be given the source's permissions
    // separately.
    if (!ec)
        fs::permissions(copy, status.permissions(), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove_all(copy, ignored);
        return std::unexpected(CoreError::io(ec.message()));
    }
    // replace_folder takes over the copy from here and removes it if the swap fails.
    return replace_folder(copy, target);
}

} // namespace quorvane::updater
