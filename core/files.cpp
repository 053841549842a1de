/*
 * Reads, classifies and replaces files on a POSIX system, tightens folder permissions, and checks
 * text for UTF-8 and JSON use. Replacement first clears temporaries whose process has gone, fills
 * a new temporary beside the target, then syncs it, renames it and syncs the folder; that order is
 * what keeps the target whole. Document reading takes the file's status, judges a short sample,
 * and loads the text only when kind and size permit. Failures come back as CoreError values, while
 * the cleanup and permission helpers work as far as they can and report nothing. No state is kept
 * between calls.
 */
#include "core/files.h"

#include "core/unicode.h"
#include "core/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::files {

namespace {

} // namespace

Result<std::string> read_fd(int fd, std::size_t limit)
{
    std::string out;
    // Starts at 64 KiB, or at the limit if that is smaller, so that an unlimited read does not
    // allocate its limit up front. A limit of 0 skips the loop and gives an empty string.
    out.resize(std::min<std::size_t>(limit, 65'536));
    std::size_t filled = 0;
    while (filled < limit) {
        // Growing a full buffer keeps the read length above 0; a read of length 0 returns 0 and
        // would look like the end of the file. With a limit of 100,000 the size goes from 65,536
        // to 100,000, not to 131,072.
        if (filled == out.size())
            out.resize(std::min(limit, out.size() * 2));
        ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(io_error_from_errno(errno));
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    out.resize(filled);
    return out;
}

Result<void> write_fd(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::unexpected(io_error_from_errno(errno));
        if (n == 0)
            return std::unexpected(CoreError::io("failed to write whole buffer"));
        // A write may take only part of the bytes, so the view moves past those and the loop sends
        // the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

namespace {

int fsync_retrying(int fd)
{
    int rc;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) { }
    return rc == 0 ? 0 : errno;
}

// 0 when the folder is synced or has nothing to sync (see sync_folder), else the errno.
int sync_folder_errno(const std::filesystem::path& folder)
{
    // parent_path() is empty for a bare name such as "b.json". Opening an empty path fails, which
    // would skip the sync without notice, so the working folder is opened instead.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // The error is held as a value because close may change errno.
    const int err = fsync_retrying(fd);
    ::close(fd);
    return err == EINVAL ? 0 : err;
}

// Syncs, closes and renames the temporary over `path`, then syncs the folder. 0 or the errno.
int commit_temp(int fd, const std::string& temp, const std::filesystem::path& path)
{
    // The contents reach the disk before the rename; the other way round, a crash could leave the
    // final name on data that was never written. The descriptor is closed on every way out of this
    // function.
    if (int err = fsync_retrying(fd)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return err;
    }
    // A failed close skips the rename, because close can be the first call to report a write
    // error. errno is saved next, before unlink can replace it.
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return err;
    }
    // The rename is done by now, so an error from here means that `path` already holds the new
    // contents.
    return sync_folder_errno(path.parent_path());
}

// Whether a process with this id still runs (or may: one of another user's answers EPERM).
bool process_runs(long pid)
{
    // Signal 0 sends nothing and only tests whether the process can be signalled. The id must be
    // above 0, since kill takes 0 and negative numbers as process groups.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// The process id at the start of `rest` when all of `rest` is digits, or digits and then "-"
// (mkstemp's six characters follow).
std::optional<long> leading_pid(std::string_view rest, bool dash_allowed)
{
    std::size_t digits = 0;
    // Stops after ten digits, which bounds the number passed to strtol. An eleventh digit then
    // fails the check below, as it is neither the end nor a dash.
    while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    // With dashes allowed, "42-abc123" gives 42 and "42x" gives none; without them, only a text
    // like "42" passes.
    if (digits == 0 || (digits < rest.size() && !(dash_allowed && rest[digits] == '-')))
        return std::nullopt;
    return std::strtol(std::string(rest.substr(0, digits)).c_str(), nullptr, 10);
}

// Unlinks the entries named prefix + process id + suffix whose process is gone. It is best effort:
// an error while listing ends the walk, and a failed unlink is ignored.
void remove_dead_writers(
    const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix, bool dash_allowed)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Requiring a name longer than both parts together leaves at least one character for the
        // id. It also stops prefix and suffix from matching the same characters, which would make
        // the length below wrap around.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        const auto rest = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const auto pid = leading_pid(rest, dash_allowed);
        if (pid && *pid != ::getpid() && !process_runs(*pid))
            ::unlink(it->path().c_str());
    }
}

} // namespace

// Takes over `fd` and the temporary whatever the outcome, so the caller must not close the
// descriptor again. Empty `bytes` skip the loop and still commit an empty file.
Result<void> replace_with_temp(
    int fd, const std::string& temp, const std::filesystem::path& path, std::string_view bytes)
{
    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported; retrying it could loop
            // forever.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            return std::unexpected(io_error_from_errno(err, path.string()));
        }
        written += static_cast<std::size_t>(n);
    }
    if (int err = commit_temp(fd, temp, path))
        return std::unexpected(io_error_from_errno(err, path.string()));
    return {};
}

Result<void> sync_folder(const std::filesystem::path& folder)
{
    if (int err = sync_folder_errno(folder))
        return std::unexpected(io_error_from_errno(err));
    return {};
}

void remove_stale_temporaries(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix)
{
    remove_dead_writers(folder, prefix, suffix, false);
}

// For "/a/b.json" this looks in "/a" for names that start with ".b.json." and end with ".tmp". The
// pattern must stay in step with the name built in replace_file_with, or leftovers are no longer
// found.
void remove_stale_temporaries(const std::filesystem::path& path)
{
    remove_dead_writers(path.parent_path(), "." + path.filename().string() + ".", ".tmp", true);
}

// `fill` only borrows the descriptor and must leave it open, since it is synced and closed here
// afterwards.
Result<void> replace_file_with(
    const std::filesystem::path& path, unsigned mode, const std::function<Result<void>(int fd)>& fill)
{
    remove_stale_temporaries(path);
    // The temporary sits in the target's own folder because rename cannot move a file to another
    // file system.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temp
        = (folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "-XXXXXX.tmp")).string();
    // The 4 is the length of ".tmp", which tells mkostemps where the six X characters end. It
    // writes the chosen name back into `temp`, so later steps must use that string.
    const int fd = ::mkostemps(temp.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(io_error_from_errno(errno));
    // For failures before commit_temp only; commit_temp closes the descriptor and removes the
    // temporary itself. Callers build the error first, so close and unlink cannot disturb its
    // errno.
    auto abandon = [&](CoreError error) -> Result<void> {
        ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(std::move(error));
    };
    // mkostemps creates the file with mode 0600. fchmod sets the wanted mode without applying the
    // umask, and does so before the file appears under its final name.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0)
        return abandon(io_error_from_errno(errno));
    if (auto filled = fill(fd); !filled)
        return abandon(std::move(filled).error());
    if (int err = commit_temp(fd, temp, path))
        return std::unexpected(io_error_from_errno(err));
    return {};
}

Result<void> replace_file(const std::filesystem::path& path, std::string_view bytes, unsigned mode)
{
    // The lambda holds a view of the caller's bytes, which is enough because `fill` runs before
    // replace_file_with returns.
    return replace_file_with(path, mode, [bytes](int fd) { return write_fd(fd, bytes); });
}

namespace {

Result<std::string> read_path(const std::filesystem::path& path, std::size_t limit)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::unexpected(io_error_from_errno(errno));
    return read_fd(fd.get(), limit);
}

bool is_markdown_extension(std::string_view ext)
{
    return ext == "md" || ext == "mdx" || ext == "mdown" || ext == "markdown";
}

// Length of the valid UTF-8 sequence at the start of `s`, or the negated length of the maximal
// invalid subpart (at least 1). `truncated` tells whether the subpart was cut by the end of `s`.
int utf8_step(std::string_view s, bool& truncated)
{
    // `s` must not be empty, as its first byte is read at once. The bytes E2 82 alone give -2 with
    // `truncated` set, while E2 41 gives -1 without it, since 41 cannot continue a character.
    truncated = false;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    if (c < 0x80)
        return 1;
    int need;
    // The allowed range of the second byte. It is narrowed after E0 and F0 to refuse overlong
    // forms, after ED to refuse surrogates, and after F4 to refuse code points above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i <= need; ++i) {
        if (static_cast<std::size_t>(i) >= s.size()) {
            truncated = true;
            return -i;
        }
        unsigned char cc = b(static_cast<std::size_t>(i));
        if (cc < lo || cc > hi)
            return -i;
        // Only the second byte has a special range; later ones take the full 80 to BF.
        lo = 0x80;
        hi = 0xBF;
    }
    return need + 1;
}

} // namespace

std::optional<ImageKind> sniff_image(std::string_view bytes)
{
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
        return ImageKind::png;
    // The length checks rise with the length of the magic numbers, so a short input falls out
    // before a longer comparison.
    if (bytes.size() < 3)
        return std::nullopt;
    if (bytes.substr(0, 3) == "\xFF\xD8\xFF")
        return ImageKind::jpeg;
    if (bytes.size() < 6)
        return std::nullopt;
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")
        return ImageKind::gif;
    // RIFF is a container for other formats too, so the type at offset 8 decides; the four bytes
    // between hold a size and are skipped. A WAV file gives none.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF")
        return bytes.substr(8, 4) == "WEBP" ? std::optional(ImageKind::webp) : std::nullopt;
    return std::nullopt;
}

std::string_view image_extension(ImageKind kind)
{
    switch (kind) {
    case ImageKind::png:
        return "png";
    case ImageKind::jpeg:
        return "jpg";
    case ImageKind::gif:
        return "gif";
    case ImageKind::webp:
        return "webp";
    }
    // Reached only by a value outside the enumeration.
    return "png";
}

std::string_view to_string(DocKind kind)
{
    switch (kind) {
    case DocKind::markdown:
        return "markdown";
    case DocKind::text:
        return "text";
    case DocKind::image:
        return "image";
    case DocKind::unsupported:
        return "unsupported";
    }
    return "unsupported";
}

nlohmann::ordered_json to_json(const DocStat& stat)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["size"] = stat.size;
    out["modifiedMs"] = stat.modified_ms;
    return out;
}

nlohmann::ordered_json to_json(const Doc& doc)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A path on POSIX may hold any bytes but JSON strings must be UTF-8, and the JSON library
    // throws when it serializes invalid ones.
    out["path"] = utf8_lossy(doc.path.native());
    out["name"] = doc.name;
    out["kind"] = std::string(to_string(doc.kind));
    // Null means that no text was loaded, as for an image or an oversized file; an empty file
    // gives an empty string.
    out["text"] = doc.text ? nlohmann::ordered_json(*doc.text) : nlohmann::ordered_json(nullptr);
    out["extension"] = doc.extension;
    out["stat"] = to_json(doc.stat);
    return out;
}

std::optional<std::string> home_folder()
{
    if (const char* home = std::getenv("HOME"))
        return std::string(home);
    if (const char* profile = std::getenv("USERPROFILE"))
        return std::string(profile);
    return std::nullopt;
}

Result<DocStat> stat_file(const std::filesystem::path& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return std::unexpected(io_error_from_errno(errno));
    if (!S_ISREG(st.st_mode))
        return std::unexpected(CoreError::invalid_input("not a file"));
    DocStat out;
    out.size = static_cast<std::uint64_t>(st.st_size);
    // 2 seconds and 500,000,000 nanoseconds give 2500. A time before the epoch keeps the default
    // 0.
    if (st.st_mtim.tv_sec >= 0)
        out.modified_ms = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
    return out;
}

Result<std::string> read_image(const std::filesystem::path& path)
{
    auto stat = QV_TRY(stat_file(path));
    // Refuses by the reported size first, so an oversized file is not read at all.
    if (stat.size > max_image_bytes)
        return std::unexpected(CoreError::invalid_input("image is too large to show"));
    // One byte past the cap so that a file that grew since the status call is still refused.
    auto bytes = QV_TRY(read_path(path, max_image_bytes + 1));
    if (bytes.size() > max_image_bytes)
        return std::unexpected(CoreError::invalid_input("image is too large to show"));
    if (!sniff_image(bytes))
        return std::unexpected(CoreError::invalid_input("not a PNG, JPEG, GIF or WebP image"));
    return bytes;
}

Result<Doc> read_document(const std::filesystem::path& path)
{
    auto stat = QV_TRY(stat_file(path));
    auto sample = QV_TRY(read_path(path, classify_sample_bytes));

    Doc doc;
    doc.path = path;
    doc.name = file_name_of(path);
    doc.extension = extension_of(path);
    doc.stat = stat;
    // The image check comes first because image data usually holds NUL bytes and invalid UTF-8,
    // which would make it unsupported. A sample that ends inside a character still counts as text,
    // as the 8 KiB cut can fall there. An empty file is text or Markdown by its extension.
    if (sniff_image(sample))
        doc.kind = DocKind::image;
    else if (sample.find('\0') != std::string::npos || check_utf8(sample) == Utf8Check::invalid)
        doc.kind = DocKind::unsupported;
    else
        doc.kind = is_markdown_extension(doc.extension) ? DocKind::markdown : DocKind::text;

    // A larger file keeps its kind but has no text. Bad bytes beyond the sample do not change the
    // kind; utf8_lossy replaces them.
    if ((doc.kind == DocKind::markdown || doc.kind == DocKind::text) && stat.size <= max_document_text_bytes) {
        // Capped as well: a file that grew past the limit since the status call is cut there.
        auto whole = QV_TRY(read_path(path, max_document_text_bytes));
        doc.text = utf8_lossy(whole);
    }
    return doc;
}

std::string file_name_of(const std::filesystem::path& path)
{
    auto name = path.filename();
    // A path with a trailing slash has an empty last component and gives "" as well.
    if (name.empty() || name == "..")
        return "";
    return utf8_lossy(name.native());
}

std::string extension_of(const std::filesystem::path& path)
{
    // This is a copy, needed because the path returned by filename() is gone after this statement.
    auto name = path.filename().native();
    if (name.empty() || name == "..")
        return "";
    auto dot = name.rfind('.');
    // Only the last dot counts: "a.tar.gz" gives "gz", and "notes." gives "".
    if (dot == std::string::npos || dot == 0)
        return "";
    std::string ext = name.substr(dot + 1);
    if (check_utf8(ext) != Utf8Check::valid)
        return "";
    // Lowers ASCII letters only, so the result does not depend on the locale.
    for (auto& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

Result<std::string> read_file(const std::filesystem::path& path)
{
    return read_path(path, std::numeric_limits<std::size_t>::max());
}

std::string file_uri(const std::filesystem::path& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (char c : path.native()) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could give negative
        // indexes into `hex`.
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(hex[byte >> 4]);
            uri.push_back(hex[byte & 0xF]);
        }
    }
    return uri;
}

std::optional<std::string> json_nul_error(std::string_view text)
{
    const std::size_t at = text.find('\0');
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = text.substr(0, at);
    const std::size_t line_start = before.rfind('\n');
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t column = line_start == std::string_view::npos ? at + 1 : at - line_start;
    return "NUL byte at line " + std::to_string(line) + ", column " + std::to_string(column);
}

void make_private_folder(const std::filesystem::path& folder)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    // Clears the bits of group and others and keeps the special ones, so 02755 becomes 02700.
    if ((st.st_mode & 077) != 0)
        (void)::chmod(folder.c_str(), (st.st_mode & 07700) | 0700);
}

Result<void> create_private_folders(const std::filesystem::path& path)
{
    std::filesystem::path partial;
    // Makes "/a/b" as "/", "/a" and "/a/b" in turn. A component that already exists is accepted
    // and keeps its mode.
    for (const auto& part : path) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        return std::unexpected(io_error_from_errno(errno));
    }
    // EEXIST is also the answer for a plain file, so the finished path is checked to be a folder.
    // An empty path runs no loop and fails here.
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return std::unexpected(io_error_from_errno(errno));
    if (!S_ISDIR(st.st_mode))
        return std::unexpected(io_error_from_errno(ENOTDIR));
    return {};
}

void make_private_tree(const std::filesystem::path& folder)
{
    auto tighten = [](const std::filesystem::path& path) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid())
            return;
        // 0 marks symbolic links, sockets and other kinds, which are left alone.
        const mode_t wanted = S_ISDIR(st.st_mode) ? 0700 : S_ISREG(st.st_mode) ? 0600 : 0;
        // Entries whose permission bits already match are not touched. For the others, only the
        // sticky bit survives of the special bits.
        if (wanted != 0 && (st.st_mode & 0777) != wanted)
            (void)::chmod(path.c_str(), (st.st_mode & 07000 & ~S_ISUID & ~S_ISGID) | wanted);
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)))
        return;
    // The folder comes first, since the walk below can only list it once its owner has read
    // access.
    tighten(folder);
    // Each entry is tightened before the increment that would enter it, so a subfolder that lacked
    // owner access can still be opened. The first error ends the walk and leaves the rest
    // unchanged.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        tighten(it->path());
}

Result<nlohmann::json> parse_json(std::string_view text)
{
    if (auto nul = json_nul_error(text))
        return std::unexpected(CoreError::json(std::move(*nul)));
    // Turns the library's exceptions into a returned error, so callers need no handler for bad
    // JSON.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(CoreError::json(e.what()));
    }
}

Utf8Check check_utf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        bool truncated = false;
        int n = utf8_step(bytes.substr(i), truncated);
        // The scan stops at the first bad sequence, so truncated_at_end also means that everything
        // before the cut character was valid.
        if (n < 0)
            return truncated ? Utf8Check::truncated_at_end : Utf8Check::invalid;
        i += static_cast<std::size_t>(n);
    }
    return Utf8Check::valid;
}

std::string utf8_lossy(std::string_view bytes)
{
    return unicode::decode_lossy(bytes);
}

} // namespace quorvane::files
