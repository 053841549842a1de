#include "app/updater/package.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <string>
#include <string_view>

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

// The archive's own name of an entry, checked the way the disk writer checks it: not absolute
// and without "..". The writer sees it below `root`, which is absolute, so these two checks are
// made here and the writer keeps the symbolic-link check.
Attempt<fs::path> below(const fs::path& root, const char* name)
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

} // namespace

Attempt<void> extract(std::span<const std::uint8_t> bytes, const fs::path& into)
{
    std::error_code ec;
    const fs::path root = fs::canonical(into, ec);
    if (ec)
        return std::unexpected(fmt::format("{}: {}", into.string(), ec.message()));
    Reader reader(::archive_read_new(), ::archive_read_free);
    Writer writer(::archive_write_disk_new(), ::archive_write_free);
    if (!reader || !writer)
        return std::unexpected(std::string("out of memory"));
    ::archive_read_support_filter_gzip(reader.get());
    ::archive_read_support_format_tar(reader.get());
    ::archive_write_disk_set_options(writer.get(),
        ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_PERM |
            ARCHIVE_EXTRACT_TIME);
    if (::archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return std::unexpected(archive_message(reader.get()));
    for (;;) {
        struct archive_entry* entry = nullptr;
        int rc = ::archive_read_next_header(reader.get(), &entry);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc != ARCHIVE_OK)
            return std::unexpected(archive_message(reader.get()));
        auto type = ::archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
            return std::unexpected(fmt::format("the package holds a special file: {}",
                ::archive_entry_pathname(entry)));
        auto path = below(root, ::archive_entry_pathname(entry));
        if (!path)
            return std::unexpected(path.error());
        ::archive_entry_copy_pathname(entry, path->c_str());
        if (const char* link = ::archive_entry_hardlink(entry)) {
            auto target = below(root, link);
            if (!target)
                return std::unexpected(target.error());
            ::archive_entry_copy_hardlink(entry, target->c_str());
        }
        if (::archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            return std::unexpected(archive_message(writer.get()));
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        while ((rc = ::archive_read_data_block(reader.get(), &block, &size, &offset)) ==
            ARCHIVE_OK) {
            if (::archive_write_data_block(writer.get(), block, size, offset) < ARCHIVE_WARN)
                return std::unexpected(archive_message(writer.get()));
        }
        if (rc != ARCHIVE_EOF)
            return std::unexpected(archive_message(reader.get()));
        if (::archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            return std::unexpected(archive_message(writer.get()));
    }
    if (::archive_write_close(writer.get()) < ARCHIVE_WARN)
        return std::unexpected(archive_message(writer.get()));
    return {};
}

Attempt<void> check_install_folder(const fs::path& folder)
{
    for (std::string_view required : {"bin/quorvane", "bin/quorvane-memory"}) {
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
