/*
 * Keeps the tail of a session's output together with the terminal modes its whole stream has set.
 * Each batch passes once through the tokenizer, whose tokens update the modes, and is then
 * appended to a ring that drops its oldest bytes. The modes outlive those bytes, so a mode set
 * long ago is still known after its sequence has left the ring.
 */
#include "session/recent_output.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace quorvane::session {

namespace {

bool is_tracked(std::uint16_t mode)
{
    return std::find(tracked_modes.begin(), tracked_modes.end(), mode) != tracked_modes.end();
}

} // namespace

void ModeTracker::escape(const vt::Escape& sequence, std::size_t)
{
    if (sequence.intermediate == 0 && sequence.final_byte == 'c') {
        m_modes.modes.clear();
        m_modes.alt_screen = false;
    }
}

void ModeTracker::csi(const vt::Csi& sequence, std::size_t)
{
    if (sequence.marker != '?' || sequence.stray || sequence.size - 1 > max_mode_params
        || (sequence.final_byte != 'h' && sequence.final_byte != 'l'))
        return;
    const std::string_view params = sequence.params;
    if (!std::all_of(params.begin(), params.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; }))
        return;
    const bool set = sequence.final_byte == 'h';
    std::string_view rest = params;
    while (true) {
        const auto semicolon = rest.find(';');
        const std::string_view piece = rest.substr(0, semicolon);
        std::uint16_t mode = 0;
        const auto* end = piece.data() + piece.size();
        // A number above 65535 fails the conversion and an empty piece is passed over, neither
        // stopping the rest: in `?;70000;25h` only 25 is applied.
        const auto [ptr, ec] = std::from_chars(piece.data(), end, mode);
        if (!piece.empty() && ec == std::errc() && ptr == end && is_tracked(mode)) {
            m_modes.modes[mode] = set;
            if (mode == 47 || mode == 1047 || mode == 1049) {
                if (!set) {
                    m_modes.alt_screen = false;
                } else if (!m_modes.alt_screen) {
                    // Only the first switch-on sets the offset: 1049 set at 500 and 1047 at 700
                    // leave 500, where the replay stops copying.
                    m_modes.alt_screen = true;
                    m_modes.alt_start = sequence.start;
                }
            }
        }
        if (semicolon == std::string_view::npos)
            break;
        rest.remove_prefix(semicolon + 1);
    }
}

std::uint64_t ByteRing::append(std::span<const std::uint8_t> bytes, std::uint64_t cap)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    std::uint64_t dropped = 0;
    if (size() > cap) {
        dropped = size() - cap;
        m_start += static_cast<std::size_t>(dropped);
    }
    // Compact once the dead front outgrows the live part, so storage stays near cap + one batch.
    if (m_start > 0 && m_start >= size()) {
        // The erase moves size() bytes, no more than the m_start bytes dropped before it, so the
        // cost per byte stays constant.
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    return dropped;
}

void RecentOutput::take_output(std::span<const std::uint8_t> batch)
{
    ModeTracker tracker(*this);
    tokenizer.feed(batch, tracker);
    dropped += ring.append(batch, ring_cap);
}

} // namespace quorvane::session
