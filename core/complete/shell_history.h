#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::complete::shell_history {

// Only the end of a history file is read: recent commands are what the composer offers, and a
// decade of history must not cost a decade of parsing on every keystroke.
constexpr std::size_t read_window_bytes = 2'097'152;
constexpr std::uint32_t max_commands = 5'000;

enum class HistoryKind : std::uint8_t {
    zsh,
    bash,
    fish,
};

// "zsh", "bash" or "fish".
std::string_view to_string(HistoryKind kind);
// The history file of the kind relative to the home folder.
std::string_view history_file(HistoryKind kind);

// Kinds to read for the value of SHELL: the one it names, else all three (zsh, bash, fish).
std::vector<HistoryKind> kinds_for_shell(const std::optional<std::string>& shell);

// Decoders of one file's bytes (the read window) into entries, oldest first. Invalid UTF-8
// becomes U+FFFD.
std::vector<std::string> parse_zsh(std::string_view bytes);
std::vector<std::string> parse_bash(std::string_view bytes);
std::vector<std::string> parse_fish(std::string_view bytes);

// Undoes zsh's metafication: 0x83 is dropped and the byte after it XORed with 0x20.
std::string unmetafy(std::string_view bytes);

struct HistoryRead {
    // Newest first, each text once.
    std::vector<std::string> commands;
    // Names of the kinds whose file gave at least one entry, in reading order.
    std::vector<std::string> shells;
};

// Reads the last 2 MiB of each selected history file under `home` and answers at most
// min(limit, 5000) distinct commands, newest first; never fails. No home: nothing.
HistoryRead read(const std::optional<std::string>& home, const std::optional<std::string>& shell, std::uint32_t limit);

} // namespace quorvane::complete::shell_history
