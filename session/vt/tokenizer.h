#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The one reading of escape sequences in terminal output (and in what the page answers for its
// terminal): bytes in, print runs, C0 controls, escapes, CSI and control strings out, reported to
// a sink. The marks, the terminal modes and the plain text are all sinks of it.
namespace quorvane::vt {

inline constexpr std::uint8_t esc = 0x1B;
inline constexpr std::uint8_t bel = 0x07;
inline constexpr std::uint8_t can = 0x18;
inline constexpr std::uint8_t sub = 0x1A;

// The byte that ends a CSI sequence.
constexpr bool is_final_byte(std::uint8_t byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

// Longest OSC payload kept; a longer one is reported with `overflow` set and without its tail, so
// that a program that never ends its sequence cannot grow the buffer without bound.
constexpr std::size_t max_osc_bytes = 131'072;
// CSI parameter bytes kept after a private marker: mode switches (the longest reader) take up to
// 64. `Csi::size` counts them all, so each reader applies its own limit.
constexpr std::size_t max_csi_params = 64;

// How a sequence ends when other bytes come into it.
enum class Breaks : std::uint8_t {
    // ESC, CAN and SUB break off the sequence being read, as a terminal reading a live stream
    // does; an ESC then starts the next sequence.
    anywhere,
    // A sequence runs to its own end: a CSI to its final byte, a string to BEL or ST (an ESC not
    // followed by a backslash belongs to it), an escape takes the next byte whatever it is. The
    // plain text of stored output reads sequences this way.
    at_their_end,
};

// Whether print runs and C0 controls are reported; skipped, the tokenizer jumps from ESC to ESC.
enum class Text : std::uint8_t { skipped, reported };

enum class State : std::uint8_t { ground, escape, charset, csi, osc, string, string_escape };

enum class StringKind : std::uint8_t { osc, dcs, sos, pm, apc };

// ESC followed by one byte, or a character set designation (ESC "(", ")", "*" or "+" and one byte).
struct Escape {
    std::uint8_t intermediate = 0; // the designation's "(", ")", "*" or "+"; 0 for a plain escape
    std::uint8_t final_byte = 0;
    std::uint64_t start = 0; // stream offset of its ESC
};

struct Csi {
    // A private marker ("<", "=", ">" or "?") as the first parameter byte; 0 without one.
    std::uint8_t marker = 0;
    // The parameter and intermediate bytes after the marker, at most max_csi_params of them.
    std::string_view params;
    // Every parameter and intermediate byte of the sequence, the marker included.
    std::size_t size = 0;
    std::uint8_t final_byte = 0;
    // Other bytes (controls, DEL, 0x80 to 0xFF) came inside the sequence and were passed over.
    bool stray = false;
    std::uint64_t start = 0; // stream offset of its ESC
};

// A complete control string; one that was broken off is not reported.
struct ControlString {
    StringKind kind = StringKind::osc;
    // The payload of an OSC, at most max_osc_bytes of it; empty for the other kinds.
    std::span<const std::uint8_t> payload;
    bool overflow = false; // the OSC payload was longer than max_osc_bytes
    std::uint64_t start = 0;
};

// Receives the tokens of one feed in stream order. `end` is the index in the fed bytes just
// after the token's last byte; a token begun in an earlier feed ends in this one.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void print(std::span<const std::uint8_t> /*run*/, std::size_t /*end*/) { }
    virtual void control(std::uint8_t /*byte*/, std::size_t /*end*/) { }
    virtual void escape(const Escape& /*sequence*/, std::size_t /*end*/) { }
    virtual void csi(const Csi& /*sequence*/, std::size_t /*end*/) { }
    virtual void control_string(const ControlString& /*string*/, std::size_t /*end*/) { }
};

// Hands every token to two sinks in turn, so that one pass serves both.
class Tee final : public Sink {
public:
    Tee(Sink& first, Sink& second) : m_first(first), m_second(second) { }
    void print(std::span<const std::uint8_t> run, std::size_t end) override
    {
        m_first.print(run, end);
        m_second.print(run, end);
    }
    void control(std::uint8_t byte, std::size_t end) override
    {
        m_first.control(byte, end);
        m_second.control(byte, end);
    }
    void escape(const Escape& sequence, std::size_t end) override
    {
        m_first.escape(sequence, end);
        m_second.escape(sequence, end);
    }
    void csi(const Csi& sequence, std::size_t end) override
    {
        m_first.csi(sequence, end);
        m_second.csi(sequence, end);
    }
    void control_string(const ControlString& string, std::size_t end) override
    {
        m_first.control_string(string, end);
        m_second.control_string(string, end);
    }

private:
    Sink& m_first;
    Sink& m_second;
};

// One per stream, fed its bytes in order; a sequence split across feeds is reported in the feed
// where it ends. Nothing fails: what is malformed or cut off is simply not reported.
class Tokenizer {
public:
    explicit Tokenizer(Breaks breaks = Breaks::anywhere, Text text = Text::skipped) : m_breaks(breaks), m_text(text) { }

    void feed(std::span<const std::uint8_t> bytes, Sink& sink);

    State state() const { return m_state; }
    // Bytes fed so far: the stream offset of the next byte.
    std::uint64_t offset() const { return m_offset; }

private:
    std::size_t ground(std::span<const std::uint8_t> bytes, std::size_t i, Sink& sink);
    std::size_t string(std::span<const std::uint8_t> bytes, std::size_t i, Sink& sink);
    std::size_t sequence(std::span<const std::uint8_t> bytes, std::size_t at, Sink& sink);
    std::size_t csi(std::span<const std::uint8_t> bytes, std::size_t i, Sink& sink);
    void escape_byte(std::uint8_t byte, std::uint64_t at, std::size_t end, Sink& sink);
    void start_sequence(std::uint64_t at);
    void end_string(std::size_t end, Sink& sink);
    // ESC, CAN or SUB breaking off a sequence; false when this tokenizer lets the byte in.
    bool broken_off(std::uint8_t byte, std::uint64_t at);

    const Breaks m_breaks;
    const Text m_text;
    State m_state = State::ground;
    StringKind m_kind = StringKind::osc;
    std::uint8_t m_intermediate = 0;
    std::uint8_t m_marker = 0;
    std::size_t m_size = 0;
    bool m_stray = false;
    bool m_overflow = false;
    std::uint64_t m_start = 0;
    std::uint64_t m_string_esc = 0; // offset of an ESC inside a string
    std::uint64_t m_offset = 0;
    std::vector<std::uint8_t> m_payload; // CSI parameters or the OSC payload
};

} // namespace quorvane::vt
