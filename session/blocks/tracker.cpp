/*
 * Turns a stream of output bytes and shell marks into events that describe command blocks. Marks
 * move the phase from prompt to input to running and back, and the phase decides whether bytes
 * become echo, block output or nothing. A block opens with Started, which takes a new m_seq, and
 * later Output and Finished events carry that number. Order matters: output before a mark has to
 * be fed under the old phase, which feed_batch ensures by cutting the batch at mark positions.
 */
#include "session/blocks/tracker.h"

#include "core/unicode.h"
#include "session/text.h"

#include <algorithm>

namespace quorvane::blocks {

std::string_view to_string(CommandSource source)
{
    switch (source) {
    case CommandSource::shell:
        return "shell";
    case CommandSource::screen:
        return "screen";
    case CommandSource::unknown:
        return "unknown";
    }
    return "unknown";
}

void BlockTracker::feed_output(std::span<const std::uint8_t> bytes, std::vector<TrackerEvent>& events)
{
    if (bytes.empty())
        return;
    if (m_phase == Phase::input) {
        // Echo beyond the cap is dropped while the start is kept: with 16,380 bytes held and 10
        // arriving, 4 are taken. The inner min keeps the unsigned subtraction from wrapping.
        const std::size_t room = max_echo_bytes - std::min(max_echo_bytes, m_echo.size());
        const std::size_t take = std::min(room, bytes.size());
        m_echo.insert(m_echo.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
        return;
    }
    if (m_phase != Phase::running || m_alt_screen)
        return;
    // Consecutive output of one block grows a single event. Another event in between, such as
    // CwdChanged, starts a new Output, so the list keeps the order of the stream.
    if (!events.empty()) {
        if (auto* last = std::get_if<Output>(&events.back()); last && last->seq == m_seq) {
            last->bytes.insert(last->bytes.end(), bytes.begin(), bytes.end());
            return;
        }
    }
    events.emplace_back(Output { { bytes.begin(), bytes.end() }, m_seq });
}

void BlockTracker::finish_running(
    std::optional<std::int32_t> exit_status, bool interrupted, std::vector<TrackerEvent>& events)
{
    events.emplace_back(Finished { exit_status, m_seq, interrupted, m_interactive });
    m_interactive = false;
}

Started BlockTracker::choose_command()
{
    // A line announced by the shell wins over the echo, even when it is empty. It is consumed here
    // so that it cannot label a later command.
    if (m_pending_command_line) {
        Started started { std::move(*m_pending_command_line), {}, 0, CommandSource::shell };
        m_pending_command_line.reset();
        return started;
    }
    const std::string echoed = text::plain_text(m_echo);
    const std::string_view command = unicode::trim(echoed);
    if (command.empty())
        return { {}, {}, 0, CommandSource::unknown };
    return { std::string(command), {}, 0, CommandSource::screen };
}

void BlockTracker::apply_mark(const marks::Mark& mark, std::vector<TrackerEvent>& events)
{
    using marks::MarkKind;
    switch (mark.kind) {
    case MarkKind::prompt_start:
        // A prompt during a running block means no finish mark came, so the block closes without
        // an exit status and counts as interrupted.
        if (m_phase == Phase::running)
            finish_running(std::nullopt, true, events);
        m_phase = Phase::prompt;
        m_pending_command_line.reset();
        break;
    case MarkKind::command_start:
        m_phase = Phase::input;
        m_echo.clear();
        break;
    case MarkKind::command_executed: {
        // A repeated mark within a running block opens no second block and leaves m_seq alone.
        if (m_phase == Phase::running)
            break;
        Started started = choose_command();
        m_echo.clear();
        ++m_seq;
        // A command that starts while the alternate screen is already on counts as interactive
        // from the outset.
        m_interactive = m_alt_screen;
        m_phase = Phase::running;
        started.cwd = m_cwd;
        started.seq = m_seq;
        events.emplace_back(std::move(started));
        break;
    }
    case MarkKind::command_finished:
        // A finish mark without a status also counts as interrupted. Outside a running block it
        // emits nothing and only returns the phase to idle.
        if (m_phase == Phase::running)
            finish_running(mark.exit_status, !mark.exit_status.has_value(), events);
        m_phase = Phase::idle;
        break;
    case MarkKind::command_line:
        m_pending_command_line = mark.text;
        break;
    case MarkKind::cwd:
        if (m_cwd != mark.text) {
            m_cwd = mark.text;
            events.emplace_back(CwdChanged { mark.text });
        }
        break;
    case MarkKind::alt_screen:
        m_alt_screen = mark.on;
        // Sticky for the whole block: leaving the alternate screen does not clear it, only
        // finishing the block does.
        if (mark.on && m_phase == Phase::running)
            m_interactive = true;
        break;
    }
}

void BlockTracker::end_of_output(std::vector<TrackerEvent>& events)
{
    if (m_phase == Phase::running)
        finish_running(std::nullopt, true, events);
    m_phase = Phase::idle;
}

void BlockTracker::feed_batch(std::span<const std::uint8_t> batch, std::span<const marks::PositionedMark> marks,
    std::vector<TrackerEvent>& events)
{
    std::size_t from = 0;
    for (const auto& positioned : marks) {
        // For a 10-byte batch with marks at 4, 4 and 12, bytes 0 to 4 are fed, both marks applied,
        // bytes 4 to 10 fed, then the last mark applied. A position behind `from` feeds nothing
        // and never moves it back.
        const std::size_t to = std::min(positioned.position, batch.size());
        if (to > from)
            feed_output(batch.subspan(from, to - from), events);
        from = std::max(from, to);
        apply_mark(positioned.mark, events);
    }
    if (batch.size() > from)
        feed_output(batch.subspan(from), events);
}

void BlockTracker::feed_batch(
    std::vector<std::uint8_t>&& batch, std::span<const marks::PositionedMark> marks, std::vector<TrackerEvent>& events)
{
    // The move is possible only when feed_output would have created a new Output from the whole
    // batch; if the last event already belongs to this block, the bytes must be joined to it
    // instead.
    const auto* last = events.empty() ? nullptr : std::get_if<Output>(&events.back());
    if (marks.empty() && !batch.empty() && m_phase == Phase::running && !m_alt_screen
        && !(last && last->seq == m_seq)) {
        events.emplace_back(Output { std::move(batch), m_seq });
        return;
    }
    feed_batch(std::span<const std::uint8_t>(batch), marks, events);
}

} // namespace quorvane::blocks
