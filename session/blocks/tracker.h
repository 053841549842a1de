#pragma once

#include "session/marks/scanner.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Turning a session's marks and output into command blocks.
namespace quorvane::blocks {

// Where a block's command line came from; stored under these names in blocks.command_source.
enum class CommandSource : std::uint8_t {
    shell,   // announced by the shell (OSC 633;E)
    screen,  // read back from the echoed input
    unknown, // neither
};

std::string_view to_string(CommandSource source);

struct Started {
    std::string command;
    std::optional<std::string> cwd;
    std::uint64_t seq = 0;
    CommandSource source = CommandSource::unknown;
    bool operator==(const Started&) const = default;
};

struct Output {
    std::vector<std::uint8_t> bytes;
    std::uint64_t seq = 0;
    bool operator==(const Output&) const = default;
};

struct Finished {
    std::optional<std::int32_t> exit_status;
    std::uint64_t seq = 0;
    bool interrupted = false;
    bool interactive = false;
    bool operator==(const Finished&) const = default;
};

struct CwdChanged {
    std::string path;
    bool operator==(const CwdChanged&) const = default;
};

using TrackerEvent = std::variant<Started, Output, Finished, CwdChanged>;

// What the terminal echoed while the user typed; a command line is never longer in practice.
constexpr std::size_t max_echo_bytes = 16'384;

// The prompt-cycle state machine of one session, driven by the output pump on its thread. A shell
// without integration never leaves idle and produces no events. Events are appended to the list
// the caller passes, so one list collects a whole batch.
class BlockTracker {
public:
    enum class Phase : std::uint8_t { idle, prompt, input, running };

    // Output between marks: kept as echo while the user types, emitted as Output while a block
    // runs on the main screen, dropped otherwise (nothing drawn on the alternate screen is kept).
    void feed_output(std::span<const std::uint8_t> bytes, std::vector<TrackerEvent>& events);
    void apply_mark(const marks::Mark& mark, std::vector<TrackerEvent>& events);
    // The shell's output ended: a running block finishes as interrupted.
    void end_of_output(std::vector<TrackerEvent>& events);

    // One batch as the pump sees it: for each mark the output up to its position (capped at the
    // batch end), then the mark; then the output after the last mark.
    void feed_batch(std::span<const std::uint8_t> batch, std::span<const marks::PositionedMark> marks,
        std::vector<TrackerEvent>& events);
    // The same, taking the batch: a batch that is all output of the running block becomes its
    // Output as it is, without a copy.
    void feed_batch(std::vector<std::uint8_t>&& batch, std::span<const marks::PositionedMark> marks,
        std::vector<TrackerEvent>& events);

    Phase phase() const { return m_phase; }
    std::uint64_t seq() const { return m_seq; }
    const std::optional<std::string>& cwd() const { return m_cwd; }
    bool alt_screen() const { return m_alt_screen; }

private:
    void finish_running(std::optional<std::int32_t> exit_status, bool interrupted, std::vector<TrackerEvent>& events);
    Started choose_command();

    Phase m_phase = Phase::idle;
    std::uint64_t m_seq = 0;
    std::optional<std::string> m_cwd;
    std::optional<std::string> m_pending_command_line;
    std::vector<std::uint8_t> m_echo;
    bool m_alt_screen = false;
    bool m_interactive = false;
};

} // namespace quorvane::blocks
