#include "app/updater/package.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/updater/files.h"

namespace quorvane::updater::package {

namespace fs = std::filesystem;

namespace {

using Reader = std::unique_ptr<struct archive, decltype(&::archive_read_free)>;
using Writer = std::unique_ptr<struct archive, decltype(&::archive_write_free)>;

std::string archive_message(struct archive* a)
{
    const char* text = ::archive_error_string(a);
    return text ? text : "the package cannot be read";
}

// A failed write of the disk writer, with the system's reason; a full disk says so plainly.
std::string write_failure(struct archive* writer, const fs::path& root, const fs::path& path)
{
    int err = ::archive_errno(writer);
    auto what = fmt::format("cannot write {}: {}", path.lexically_relative(root).lexically_normal().string(),
        err > 0 ? std::strerror(err) : archive_message(writer));
    if (err == ENOSPC || err == EDQUOT)
        return "not enough disk space: " + what;
    return what;
}

// The archive's own name of an entry, checked the way the disk writer checks it: not absolute
// and without "..". The writer sees it below `root`, which is absolute, so these two checks are
// made here and the writer keeps the symbolic-link check.
app::Attempt<fs::path> below(const fs::path& root, const char* name)
{
    if (!name || !*name)
        return std::unexpected(std::string("the package holds an entry without a name"));
    fs::path relative(name);
    if (relative.is_absolute())
        return std::unexpected(fmt::format("the package holds an absolute path: {}", name));
    for (const auto& part : relative)
        if (part == "..")
            return std::unexpected(fmt::format("the package holds a path with \"..\": {}", name));
    return root / relative;
}

// A symbolic link's target, named relative to the link: it must stay inside the package however
// the links on its way resolve, so ".." may only lead (climbing from the link's own folder, which
// holds no links) and never above the package's root.
app::Attempt<void> link_stays_inside(const fs::path& root, const fs::path& link, const char* target)
{
    auto refuse = [&] {
        return std::unexpected(fmt::format("the package holds a link that leaves it: {} -> {}",
            link.lexically_relative(root).lexically_normal().string(), target ? target : ""));
    };
    if (!target || !*target)
        return refuse();
    fs::path path(target);
    if (path.is_absolute())
        return refuse();
    std::ptrdiff_t depth = 0;
    for (const auto& part : link.parent_path().lexically_relative(root))
        if (!part.empty() && part != ".")
            ++depth;
    bool descended = false;
    for (const auto& part : path) {
        if (part == "." || part.empty())
            continue;
        if (part != "..") {
            descended = true;
            continue;
        }
        if (descended || --depth < 0)
            return refuse();
    }
    return {};
}

// Files keep only whether they are executable, folders are 0755: a package grants no more.
mode_t plain_mode(mode_t type, mode_t perm)
{
    if (type == AE_IFDIR || (perm & 0111) != 0)
        return 0755;
    return 0644;
}

// A regular file as the archive describes it: where it was written and its size.
struct Written {
    fs::path path;
    la_int64_t size = 0;
};

// Every file reached the disk whole: its size is the archive's, and it is synced, so a full disk
// or a write lost in the cache fails the install before anything is swapped.
app::Attempt<void> settle(const std::vector<Written>& files, const fs::path& root)
{
    auto failure = [&](const fs::path& path, int err) {
        auto what = fmt::format(
            "cannot write {}: {}", path.lexically_relative(root).lexically_normal().string(), std::strerror(err));
        return std::unexpected(err == ENOSPC || err == EDQUOT ? "not enough disk space: " + what : what);
    };
    for (const auto& file : files) {
        int fd = ::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return failure(file.path, errno);
        struct stat st { };
        int err = ::fstat(fd, &st) != 0 ? errno : 0;
        if (!err && ::fsync(fd) != 0)
            err = errno;
        ::close(fd);
        if (err)
            return failure(file.path, err);
        if (st.st_size != file.size)
            return std::unexpected(fmt::format("cannot write {}: {} bytes of {} reached the disk",
                file.path.lexically_relative(root).lexically_normal().string(), st.st_size, file.size));
    }
    std::error_code ec;
    std::vector<fs::path> folders { root };
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            folders.push_back(it->path());
    if (ec)
        return std::unexpected(fmt::format("{}: {}", root.string(), ec.message()));
    for (const auto& folder : folders) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return failure(folder, errno);
        int err = ::fsync(fd) != 0 ? errno : 0;
        ::close(fd);
        if (err)
            return failure(folder, err);
    }
    return {};
}

// Room an entry takes on disk: its data rounded up to whole blocks, and a block for the entry.
constexpr std::uint64_t block_bytes = 4096;
std::uint64_t room_of(la_int64_t size)
{
    auto data = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    return (data + block_bytes - 1) / block_bytes * block_bytes + block_bytes;
}

Reader open_reader()
{
    Reader reader(::archive_read_new(), ::archive_read_free);
    if (!reader)
        return reader;
    ::archive_read_support_filter_gzip(reader.get());
    ::archive_read_support_format_tar(reader.get());
    return reader;
}

// The archive's next entry, or nullptr past the last one.
app::Attempt<struct archive_entry*> next_header(struct archive* reader)
{
    struct archive_entry* entry = nullptr;
    int rc = ::archive_read_next_header(reader, &entry);
    if (rc == ARCHIVE_EOF)
        return nullptr;
    if (rc != ARCHIVE_OK)
        return std::unexpected(archive_message(reader));
    return entry;
}

} // namespace

app::Attempt<void> check_room(std::span<const std::uint8_t> bytes, std::uint64_t free_bytes)
{
    Reader reader = open_reader();
    if (!reader)
        return std::unexpected(std::string("out of memory"));
    if (::archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return std::unexpected(archive_message(reader.get()));
    // Sums that saturate: a hostile header may claim any size.
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / 2;
    const auto need_of = [](std::uint64_t unpacked) { return room_margin + unpacked + unpacked / 32; };
    std::uint64_t unpacked = 0;
    bool short_of_room = false;
    for (;;) {
        auto next = next_header(reader.get());
        // Past the entry that was too many, the data a hostile header only claimed is missing;
        // the need up to there is what is reported.
        if (!next && short_of_room)
            break;
        if (!next)
            return std::unexpected(next.error());
        struct archive_entry* entry = *next;
        if (!entry)
            break;
        const auto room = room_of(::archive_entry_size_is_set(entry) ? ::archive_entry_size(entry) : 0);
        unpacked = std::min(most, unpacked + std::min(most, room));
        short_of_room = short_of_room || need_of(unpacked) > free_bytes;
    }
    // The whole need, so the user knows how much room to make.
    if (short_of_room)
        return std::unexpected(fmt::format("not enough disk space: the update needs {} MB, {} MB are free",
            (need_of(unpacked) + (1u << 20) - 1) >> 20, free_bytes >> 20));
    return {};
}

app::Attempt<void> extract(std::span<const std::uint8_t> bytes, const fs::path& into)
{
    std::error_code ec;
    const fs::path root = fs::canonical(into, ec);
    if (ec)
        return std::unexpected(fmt::format("{}: {}", into.string(), ec.message()));
    Reader reader = open_reader();
    Writer writer(::archive_write_disk_new(), ::archive_write_free);
    if (!reader || !writer)
        return std::unexpected(std::string("out of memory"));
    ::archive_write_disk_set_options(writer.get(),
        ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_PERM
            | ARCHIVE_EXTRACT_TIME);
    if (::archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return std::unexpected(archive_message(reader.get()));
    // Anything but ARCHIVE_OK fails: the disk writer answers a failed write (a full disk) with a
    // mere warning.
    std::vector<Written> files;
    for (;;) {
        auto next = next_header(reader.get());
        if (!next)
            return std::unexpected(next.error());
        struct archive_entry* entry = *next;
        if (!entry)
            break;
        auto type = ::archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
            return std::unexpected(
                fmt::format("the package holds a special file: {}", ::archive_entry_pathname(entry)));
        auto path = below(root, ::archive_entry_pathname(entry));
        if (!path)
            return std::unexpected(path.error());
        if (type == AE_IFLNK)
            if (auto inside = link_stays_inside(root, *path, ::archive_entry_symlink(entry)); !inside)
                return inside;
        ::archive_entry_copy_pathname(entry, path->c_str());
        // The update never raises rights, for root neither.
        ::archive_entry_set_perm(entry, plain_mode(type, ::archive_entry_perm(entry)));
        const char* link = ::archive_entry_hardlink(entry);
        if (link) {
            auto target = below(root, link);
            if (!target)
                return std::unexpected(target.error());
            ::archive_entry_copy_hardlink(entry, target->c_str());
        }
        if (::archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return std::unexpected(write_failure(writer.get(), root, *path));
        if (type == AE_IFREG && !link)
            files.push_back({ *path, ::archive_entry_size(entry) });
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        int rc = ARCHIVE_OK;
        while ((rc = ::archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (::archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                return std::unexpected(write_failure(writer.get(), root, *path));
        }
        if (rc != ARCHIVE_EOF)
            return std::unexpected(archive_message(reader.get()));
        if (::archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return std::unexpected(write_failure(writer.get(), root, *path));
    }
    if (::archive_write_close(writer.get()) != ARCHIVE_OK)
        return std::unexpected(archive_message(writer.get()));
    return settle(files, root);
}

app::Attempt<void> check_install_folder(const fs::path& folder)
{
    for (std::string_view required : { "bin/quorvane", "bin/quorvane-memory" }) {
        std::error_code ec;
        if (!fs::is_regular_file(folder / required, ec))
            return std::unexpected(fmt::format("the package has no {}", required));
    }
    std::error_code ec;
    if (!fs::is_regular_file(folder / install_marker, ec))
        return std::unexpected(fmt::format("the package has no {}", install_marker));
    return {};
}

} // namespace quorvane::updater::package
