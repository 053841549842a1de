/*
 * Turns shell history files into one list of distinct commands. For each selected kind, read loads
 * the end of the file, hands the bytes to that kind's parser and appends the entries, oldest
 * first, to a combined list. It then walks that list backwards, dropping blanks and repeats until
 * the limit is reached. Order between shells follows the reading order, not the time a command
 * ran. A file that cannot be read is skipped.
 */
#include "core/complete/shell_history.h"

#include "core/complete/text.h"
#include "core/files.h"
#include "core/unicode.h"

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace quorvane::complete::shell_history {

namespace {

// The order matters: files are read in this order and the answer is taken from the back, so when
// all three are read, fish commands come first and the limit cuts zsh commands before others.
constexpr HistoryKind all_kinds[] = { HistoryKind::zsh, HistoryKind::bash, HistoryKind::fish };

// The last read_window_bytes of the file, or none when it cannot be opened, sized or read.
std::optional<std::string> read_window(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> out;
    struct stat st { };
    if (::fstat(fd, &st) == 0) {
        auto size = static_cast<std::uint64_t>(st.st_size);
        off_t start = size >= read_window_bytes ? static_cast<off_t>(size - read_window_bytes) : 0;
        if (::lseek(fd, start, SEEK_SET) == start) {
            auto bytes = files::read_fd(fd, std::numeric_limits<std::size_t>::max());
            if (bytes) {
                // At exactly the window size the start is 0 and the first line is whole, so only a
                // larger file loses its first line. That line goes even if the window happens to
                // begin at a line start, and a window without a line feed becomes empty.
                if (size > read_window_bytes) {
                    // The window starts inside a line; its remains are no command.
                    auto lf = bytes->find('\n');
                    bytes->erase(0, lf == std::string::npos ? bytes->size() : lf + 1);
                }
                out = std::move(*bytes);
            }
        }
    }
    ::close(fd);
    return out;
}

// Accepts digits and colons in any arrangement, such as the "1700000000:0" in ": 1700000000:0;ls".
// An empty header is refused, so ": ;ls" stays a command as written.
bool is_zsh_header(std::string_view header)
{
    if (header.empty())
        return false;
    for (char c : header)
        if (!(c >= '0' && c <= '9') && c != ':')
            return false;
    return true;
}

std::string_view file_name_part(std::string_view value)
{
    auto cut = value.find_last_of("/\\");
    return cut == std::string_view::npos ? value : value.substr(cut + 1);
}

} // namespace

std::string_view to_string(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::zsh:
        return "zsh";
    case HistoryKind::bash:
        return "bash";
    case HistoryKind::fish:
        return "fish";
    }
    return "zsh";
}

std::string_view history_file(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::zsh:
        return ".zsh_history";
    case HistoryKind::bash:
        return ".bash_history";
    case HistoryKind::fish:
        return ".local/share/fish/fish_history";
    }
    return ".zsh_history";
}

std::vector<HistoryKind> kinds_for_shell(const std::optional<std::string>& shell)
{
    if (shell && files::check_utf8(*shell) == files::Utf8Check::valid) {
        auto name = file_name_part(*shell);
        // The match is exact: "/bin/zsh" selects zsh alone, while "-zsh" or a path ending in a
        // slash matches nothing and leads to all three kinds.
        for (auto kind : all_kinds)
            if (name == to_string(kind))
                return { kind };
    }
    return { std::begin(all_kinds), std::end(all_kinds) };
}

std::string unmetafy(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The pair 0x83 0xA3 decodes to the single byte 0x83. The extra step of the index keeps
        // the second byte from being read as a marker itself, and a marker at the very end is
        // dropped.
        if (static_cast<unsigned char>(bytes[i]) == 0x83) {
            if (i + 1 < bytes.size())
                out.push_back(static_cast<char>(bytes[i + 1] ^ 0x20));
            ++i;
            continue;
        }
        out.push_back(bytes[i]);
    }
    return out;
}

std::vector<std::string> parse_zsh(std::string_view bytes)
{
    // The marker bytes must go before the UTF-8 decoding: one inside a multi-byte character would
    // make it invalid, and it would be replaced instead of restored.
    auto decoded = files::utf8_lossy(unmetafy(bytes));
    std::vector<std::string> entries;
    std::optional<std::string> pending;
    for (auto line : text::split_lines(decoded)) {
        std::string command;
        // A continuation line is joined as it stands, without looking for a header, so command
        // text that resembles one is kept.
        if (pending) {
            command = std::move(*pending) + "\n" + std::string(line);
            pending.reset();
        } else {
            command = std::string(line);
            if (line.size() > 1 && line.starts_with(": ")) {
                auto semi = line.find(';', 2);
                if (semi != std::string_view::npos && is_zsh_header(line.substr(2, semi - 2)))
                    command = std::string(line.substr(semi + 1));
            }
        }
        // A final backslash means the entry goes on: "echo a\" followed by "b" gives one entry,
        // "echo a", a line feed and "b".
        if (!command.empty() && command.back() == '\\') {
            command.pop_back();
            pending = std::move(command);
        } else {
            entries.push_back(std::move(command));
        }
    }
    // The input ended on a continued line; what was gathered still counts, without its final
    // backslash.
    if (pending)
        entries.push_back(std::move(*pending));
    return entries;
}

std::vector<std::string> parse_bash(std::string_view bytes)
{
    auto decoded = files::utf8_lossy(bytes);
    std::vector<std::string> entries;
    for (auto line : text::split_lines(decoded)) {
        // "#1700000000" is skipped as a timestamp, while "#" alone and "#12 note" remain entries.
        bool timestamp = line.size() > 1 && line.front() == '#';
        for (std::size_t i = 1; timestamp && i < line.size(); ++i)
            timestamp = line[i] >= '0' && line[i] <= '9';
        if (!timestamp)
            entries.emplace_back(line);
    }
    return entries;
}

std::vector<std::string> parse_fish(std::string_view bytes)
{
    auto decoded = files::utf8_lossy(bytes);
    constexpr std::string_view marker = "- cmd: ";
    std::vector<std::string> entries;
    for (auto line : text::split_lines(decoded)) {
        if (!line.starts_with(marker))
            continue;
        auto rest = line.substr(marker.size());
        std::string command;
        command.reserve(rest.size());
        for (std::size_t i = 0; i < rest.size(); ++i) {
            // Pairs are consumed from left to right, so two backslashes followed by n give a
            // backslash and an n, not a line feed. A backslash before another character, or at the
            // end, is kept.
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                if (rest[i + 1] == '\\') {
                    command.push_back('\\');
                    ++i;
                    continue;
                }
                if (rest[i + 1] == 'n') {
                    command.push_back('\n');
                    ++i;
                    continue;
                }
            }
            command.push_back(rest[i]);
        }
        entries.push_back(std::move(command));
    }
    return entries;
}

HistoryRead read(const std::optional<std::string>& home, const std::optional<std::string>& shell, std::uint32_t limit)
{
    HistoryRead out;
    if (!home)
        return out;
    std::vector<std::string> combined;
    for (auto kind : kinds_for_shell(shell)) {
        // An empty home leaves the names relative to the working folder.
        std::string path
            = home->empty() ? std::string(history_file(kind)) : *home + "/" + std::string(history_file(kind));
        auto bytes = read_window(path);
        if (!bytes)
            continue;
        std::vector<std::string> entries;
        switch (kind) {
        case HistoryKind::zsh:
            entries = parse_zsh(*bytes);
            break;
        case HistoryKind::bash:
            entries = parse_bash(*bytes);
            break;
        case HistoryKind::fish:
            entries = parse_fish(*bytes);
            break;
        }
        // Decided before blanks and repeats are dropped, so a shell can be named here although
        // none of its commands is in the answer.
        if (!entries.empty())
            out.shells.emplace_back(to_string(kind));
        for (auto& entry : entries)
            combined.push_back(std::move(entry));
    }

    std::size_t wanted = std::min(limit, max_commands);
    // The views point into the strings of the combined list, so those must not be changed or moved
    // from while this set is in use; the answer therefore takes copies.
    std::unordered_set<std::string_view> taken;
    for (auto it = combined.rbegin(); it != combined.rend() && out.commands.size() < wanted; ++it) {
        // The blank test must come first, as it keeps front() from being called on an empty
        // string. Commands typed with a leading space are left out.
        if (unicode::trim(*it).empty() || it->front() == ' ')
            continue;
        // Walking from the back keeps the latest use: "ls", "pwd", "ls" gives "ls", "pwd".
        if (!taken.insert(*it).second)
            continue;
        out.commands.push_back(*it);
    }
    return out;
}

} // namespace quorvane::complete::shell_history
