#pragma once

#include "session/vt/tokenizer.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::session {

// Output a re-attaching page gets back: enough for a screenful of scrollback, bounded per session
// whatever the block output cap.
constexpr std::uint64_t replay_ring_bytes = 2'097'152;

// The DEC private modes a re-attaching page must restore; 47, 1047 and 1049 switch the
// alternate screen.
constexpr std::array<std::uint16_t, 13> tracked_modes { 1, 25, 47, 1000, 1002, 1003, 1004, 1005, 1006, 1015, 1047, 1049,
    2004 };

// Private-mode parameters read; a longer sequence is ignored whole.
constexpr std::size_t max_mode_params = vt::max_csi_params;

// The tracked modes as the stream last set them. A stream offset counts the session's output
// bytes from 0.
struct TerminalModes {
    bool alt_screen = false;
    std::optional<std::uint64_t> alt_start; // offset of the ESC that last switched it on
    std::map<std::uint16_t, bool> modes;    // true = set (h), false = reset (l)
};

// Keeps TerminalModes from the tokens of the stream: CSI ? ... h and l for the tracked modes, and
// ESC c, the full reset, which clears them.
class ModeTracker final : public vt::Sink {
public:
    static constexpr bool reads_plain_csi = false;
    static constexpr bool reads_strings = false;

    explicit ModeTracker(TerminalModes& modes) : m_modes(modes) { }
    void escape(const vt::Escape& sequence, std::size_t end) override;
    void csi(const vt::Csi& sequence, std::size_t end) override;

private:
    TerminalModes& m_modes;
};

// The last bytes of a stream, oldest first, in one contiguous block.
class ByteRing {
public:
    // Appends the bytes and drops from the front what exceeds `cap`; returns the count dropped.
    std::uint64_t append(std::span<const std::uint8_t> bytes, std::uint64_t cap);
    std::span<const std::uint8_t> bytes() const { return { m_bytes.data() + m_start, m_bytes.size() - m_start }; }
    std::size_t size() const { return m_bytes.size() - m_start; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_start = 0;
};

// What the pump keeps of a session's output for a page that re-attaches: the last bytes and the
// modes the whole stream set. The ring byte at index i has stream offset dropped + i.
struct RecentOutput : TerminalModes {
    // Reads the whole stream, in order, for the modes and for the pump's marks.
    vt::Tokenizer tokenizer;
    ByteRing ring;
    std::uint64_t ring_cap = replay_ring_bytes;
    std::uint64_t dropped = 0;

    // One batch of output in stream order: its tokens to the mode tracker (and to `also`, in the
    // same pass), then the ring append.
    void take_output(std::span<const std::uint8_t> batch);
    template<class Sink>
    void take_output(std::span<const std::uint8_t> batch, Sink& also)
    {
        ModeTracker tracker(*this);
        vt::Tee both(tracker, also);
        tokenizer.feed(batch, both);
        dropped += ring.append(batch, ring_cap);
    }
    // Offset of the next output byte.
    std::uint64_t stream_offset() const { return dropped + ring.size(); }
};

} // namespace quorvane::session
