#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace quorvane::session {

// Flow control toward a page that acknowledges what its terminal has parsed: the reader stops
// reading the pseudo-terminal once the window is unacknowledged and goes on when the page is down
// to the window's resume mark, so the shell waits as it would in a native terminal. A page that
// acknowledges nothing for `stall` is detached as after a page load; the session then goes on
// into its ring.
struct FlowLimits {
    // The window before the page has said how fast it parses, and its ceiling: a page takes a
    // push only between its terminal's parse slices and painted frames, so what is owed must keep
    // the terminal busy until the next push lands.
    std::uint64_t high = 2'097'152;
    std::uint64_t low = 1'572'864;
    std::chrono::milliseconds stall { 10'000 };
    // While keys are typed into the session during a stream, the window holds this much of the
    // page's parsing, since a key's echo waits behind everything owed: about two frames, never
    // less than `floor`. Only then: on a loaded machine the round trip from an acknowledgement to
    // the next push outlasts so little, the terminal idles meanwhile, and a stream nobody types
    // into takes more than twice as long.
    std::chrono::microseconds owed { 33'333 };
    std::uint64_t floor = 65'536;
    // How long after a key the session counts as typed into.
    std::chrono::milliseconds typing { 1'000 };
    // While nobody types, a page whose pace (which counts the output it skips, as it could never
    // be seen, as parsed) is faster than `high` in `reach` gets that much of it, up to `ceiling`:
    // a flood the page mostly skips is then not held at the pace its terminal parses. A page that
    // says it skips gets `ceiling` whatever its pace: of all it is owed it parses no more than its
    // terminal's rows and scrollback, and a skip needs more than those lines at once. Its pace is
    // no guide there, as panes that stream at once share the page's thread and each measures a
    // share of it.
    std::chrono::microseconds reach { 50'000 };
    std::uint64_t ceiling = 8'388'608;
};

// Where the reader stops (`high`) and where it goes on (`low`).
struct FlowWindow {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const FlowWindow&) const = default;
};

// The window for a page that parses `bytes_per_second` (none or 0: not measured yet): while
// `typing`, `owed` of its parsing within `floor` and `high`; otherwise `ceiling` when it is
// `skipping`, else `reach` of it within `high` and `ceiling`; with no pace, `high` and `low`. It
// resumes at the same share of it as `low` is of `high`.
FlowWindow flow_window(
    const FlowLimits& limits, std::optional<double> bytes_per_second, bool typing, bool skipping = false);

// True when `bytes` holds only what a terminal sends of itself, not keys: answers to a program's
// queries (cursor position, device attributes and status, mode reports, window sizes, colours
// and other OSC, DCS and APC strings) and focus reports.
bool terminal_answer(std::span<const std::uint8_t> bytes);

// What the attached page owes of a session's output and how fast it parses it: the reader counts
// what it reads, the page acknowledges, typing shrinks the window. Kept only for a page that
// acknowledges.
struct FlowState {
    using Clock = std::chrono::steady_clock;

    // Output read for the page and not yet acknowledged by it.
    std::uint64_t unacked = 0;
    // The most the page ever owed, as the reader counts it; flow control keeps it below the
    // window's high mark and one read.
    std::uint64_t most_unacked = 0;
    // How fast the page last said its terminal parses this session's output, in bytes per
    // second; none until it says.
    std::optional<double> parse_rate;
    // When a key last reached the shell while the page owed output.
    std::optional<Clock::time_point> typed_at;
    // Whether the page last said its terminal skips output it could never show.
    bool skipping = false;

    // Starts afresh for a page that owes `owed` bytes.
    void restart(std::uint64_t owed);
    // The page has parsed `count` more bytes (more than it owes clears what it owes), at about
    // `bytes_per_second` when it measured that, and is `skipping` or not.
    void acknowledged(std::uint64_t count, std::optional<double> bytes_per_second, bool skipping = false);
    // A key reached the shell at `now`; at rest, with nothing owed, it changes nothing, so the
    // command that starts a stream does not slow it.
    void typed(Clock::time_point now);
    // The window at `now`: small while typed into.
    FlowWindow window(const FlowLimits& limits, Clock::time_point now) const;

    bool operator==(const FlowState&) const = default;
};

} // namespace quorvane::session
