#pragma once

#include "core/error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::files {

// Text of a document is handed to the viewer only up to 5 MiB; larger files are shown as "too
// large" by the interface instead of freezing the page.
constexpr std::uint64_t max_document_text_bytes = 5'242'880;
// Images are sent as raw bytes and capped at 25 MiB, the same cap as pasted attachments.
constexpr std::uint64_t max_image_bytes = 26'214'400;
// The classifier decides the kind from the file's start only.
constexpr std::size_t classify_sample_bytes = 8'192;

enum class ImageKind : std::uint8_t {
    png,
    jpeg,
    gif,
    webp,
};

// The PNG, JPEG, GIF or WebP magic number at the start of `bytes`, or none.
std::optional<ImageKind> sniff_image(std::string_view bytes);
// "png", "jpg", "gif" or "webp": the file extension an image of this kind is saved with.
std::string_view image_extension(ImageKind kind);

enum class DocKind : std::uint8_t {
    markdown,
    text,
    image,
    unsupported,
};

std::string_view to_string(DocKind kind);

struct DocStat {
    std::uint64_t size = 0;
    // Milliseconds since the Unix epoch; 0 before the epoch or when unknown.
    std::int64_t modified_ms = 0;

    bool operator==(const DocStat&) const = default;
};

struct Doc {
    std::filesystem::path path;
    std::string name;
    DocKind kind = DocKind::unsupported;
    std::optional<std::string> text;
    std::string extension;
    DocStat stat;
};

// {size, modifiedMs} and {path, name, kind, text, extension, stat}, members in that order.
nlohmann::ordered_json to_json(const DocStat& stat);
nlohmann::ordered_json to_json(const Doc& doc);

// The home folder: HOME when set (even empty), else USERPROFILE when set, else none.
std::optional<std::string> home_folder();

// Status of a regular file, following symbolic links. Io error with the system's text when the
// status call fails; InvalidInput "not a file" for a folder, a device or anything else.
Result<DocStat> stat_file(const std::filesystem::path& path);

// The whole file when it is at most 25 MiB and starts with an image magic number. InvalidInput
// "image is too large to show" or "not a PNG, JPEG, GIF or WebP image"; Io for read failures.
Result<std::string> read_image(const std::filesystem::path& path);

// Classifies the file by its first 8 KiB and reads the text of Markdown or other text of at most
// 5 MiB. Errors of stat_file; Io for read failures.
Result<Doc> read_document(const std::filesystem::path& path);

// The last component as lossy UTF-8, "" for the root or a path ending in "..".
std::string file_name_of(const std::filesystem::path& path);
// The lower-cased extension of the last component, "" when it has none (".bashrc" has none).
std::string extension_of(const std::filesystem::path& path);

// Reads the whole file. Io error with the system's text.
Result<std::string> read_file(const std::filesystem::path& path);

// Reads from an open descriptor until its end or `limit` bytes, retrying interrupted reads. Io
// error with the system's text.
Result<std::string> read_fd(int fd, std::size_t limit);
// Writes all of `bytes`, retrying interrupted writes. Io error with the system's text, or
// "failed to write whole buffer" when a write makes no progress.
Result<void> write_fd(int fd, std::string_view bytes);
// Writes `bytes` to `fd`, an open temporary file at `temp`, syncs and closes it, renames it over
// `path` and syncs the folder, so a reader, or the disk after a crash, sees the old file or the
// new one, never half of one. The descriptor is always closed and the temporary removed on
// failure. Io error "{path}: {system text}" of the step that failed.
Result<void> replace_with_temp(
    int fd, const std::string& temp, const std::filesystem::path& path, std::string_view bytes);

// Replaces `path` with a file of mode `mode` (whatever the umask) holding what `fill` writes to
// its descriptor: through a temporary ".<name>.<pid>-XXXXXX.tmp" beside it, as replace_with_temp
// does. First removes the temporaries of `path` that writers no longer running left (a kill mid
// write). Io error of the step that failed, or `fill`'s; the temporary is removed then.
Result<void> replace_file_with(
    const std::filesystem::path& path, unsigned mode, const std::function<Result<void>(int fd)>& fill);
// replace_file_with writing `bytes`.
Result<void> replace_file(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0600);
// Removes the temporaries ".<name>.<pid>.tmp" and ".<name>.<pid>-XXXXXX.tmp" beside `path` of
// processes that no longer run; anything else, and anything that cannot be removed, stays.
void remove_stale_temporaries(const std::filesystem::path& path);
// Removes the files named `prefix` + a process id + `suffix` in `folder` whose process no longer
// runs: the temporaries of a writer's earlier naming.
void remove_stale_temporaries(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix);

// Syncs a folder, so that the renames in it survive a crash. A folder that cannot be opened (the
// user may write but not read it) or a file system that cannot sync one (EINVAL) has nothing to
// sync; any other failure is an Io error.
Result<void> sync_folder(const std::filesystem::path& folder);

// The file URI of an absolute path ("file:///tmp/a%20b"): every byte but letters, digits, "-._~"
// and "/" percent-encoded. Openers that take URIs refuse a bare path.
std::string file_uri(const std::filesystem::path& path);

// Parses JSON text; Json error with the parser's description, or json_nul_error's text.
Result<nlohmann::json> parse_json(std::string_view text);

// The parse error of a JSON text holding a NUL byte ("NUL byte at line {}, column {}"); none for
// any other text. The JSON reader takes a NUL for the end of its input and would accept
// `{...}\0junk` as the object alone, so every reader of outside JSON checks this first.
std::optional<std::string> json_nul_error(std::string_view text);

// Brings a folder the user owns to mode 0700 when its group or others have any access: a data
// folder made by an older build or by hand must not let a second local user read the databases.
// Anything else (not a folder, another owner, a failed chmod) is left as it is.
void make_private_folder(const std::filesystem::path& folder);

// Creates every missing folder of `path` with mode 0700; Io when one cannot be made or `path` is
// not a folder.
Result<void> create_private_folders(const std::filesystem::path& path);

// Gives every folder under `folder`, itself included, mode 0700 and every file 0600, where the
// user owns them; symbolic links are neither followed nor changed. For folders whose files are
// made by others (the webview's storage), with the modes they chose.
void make_private_tree(const std::filesystem::path& folder);

enum class Utf8Check : std::uint8_t {
    valid,
    // Valid except for a multi-byte character cut off at the very end.
    truncated_at_end,
    invalid,
};

Utf8Check check_utf8(std::string_view bytes);
// The bytes as UTF-8 with every invalid sequence replaced by U+FFFD (one per maximal invalid
// subpart, as the Unicode standard recommends).
std::string utf8_lossy(std::string_view bytes);

} // namespace quorvane::files
