#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The parameter and intermediate bytes of a CSI sequence.
constexpr bool is_parameter_byte(std::uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x3F;
}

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
// after the token's last byte; a token begun in an earlier feed ends in this one. The tokenizer
// is a template over its sink, so a sink of a final type is called directly, without a virtual
// call per token.
class Sink {
public:
    // Whether the sink reads a CSI without a private marker (SGR and cursor moves, most of what
    // colour output sends). A sink that says no gets only marked ones, and the tokenizer passes
    // over the others without keeping their parameters. A tokenizer is fed one kind of sink.
    static constexpr bool reads_plain_csi = true;
    // Whether the sink reads control strings; one that does not is passed none and no OSC
    // payload is kept for it.
    static constexpr bool reads_strings = true;

    virtual ~Sink() = default;
    virtual void print(std::span<const std::uint8_t> /*run*/, std::size_t /*end*/) { }
    virtual void control(std::uint8_t /*byte*/, std::size_t /*end*/) { }
    virtual void escape(const Escape& /*sequence*/, std::size_t /*end*/) { }
    virtual void csi(const Csi& /*sequence*/, std::size_t /*end*/) { }
    virtual void control_string(const ControlString& /*string*/, std::size_t /*end*/) { }
};

// Hands every token to two sinks in turn, so that one pass serves both.
template<class First, class Second>
class Tee final : public Sink {
public:
    static constexpr bool reads_plain_csi = First::reads_plain_csi || Second::reads_plain_csi;
    static constexpr bool reads_strings = First::reads_strings || Second::reads_strings;

    Tee(First& first, Second& second) : m_first(first), m_second(second) { }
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
        if (First::reads_plain_csi || sequence.marker != 0)
            m_first.csi(sequence, end);
        if (Second::reads_plain_csi || sequence.marker != 0)
            m_second.csi(sequence, end);
    }
    void control_string(const ControlString& string, std::size_t end) override
    {
        if (First::reads_strings)
            m_first.control_string(string, end);
        if (Second::reads_strings)
            m_second.control_string(string, end);
    }

private:
    First& m_first;
    Second& m_second;
};

// One per stream, fed its bytes in order; a sequence split across feeds is reported in the feed
// where it ends. Nothing fails: what is malformed or cut off is simply not reported.
class Tokenizer {
public:
    explicit Tokenizer(Breaks breaks = Breaks::anywhere, Text text = Text::skipped) : m_breaks(breaks), m_text(text) { }

    template<class S>
    void feed(std::span<const std::uint8_t> bytes, S& sink);

    State state() const { return m_state; }
    // Bytes fed so far: the stream offset of the next byte.
    std::uint64_t offset() const { return m_offset; }

private:
    template<class S>
    std::size_t ground(std::span<const std::uint8_t> bytes, std::size_t i, S& sink);
    template<class S>
    std::size_t string(std::span<const std::uint8_t> bytes, std::size_t i, S& sink);
    template<class S>
    std::size_t sequence(std::span<const std::uint8_t> bytes, std::size_t at, S& sink);
    template<class S>
    std::size_t csi(std::span<const std::uint8_t> bytes, std::size_t i, S& sink);
    template<class S>
    void end_string(std::size_t end, S& sink);
    // The byte after an ESC; true when it completes a plain escape, which the caller reports.
    bool escape_byte(std::uint8_t byte, std::uint64_t at);
    // A byte after an ESC inside a string, other than the backslash that ends it; returns the
    // index to go on from.
    std::size_t string_escape(std::span<const std::uint8_t> bytes, std::size_t i);
    void keep_params(const std::uint8_t* from, std::size_t count);
    void start_sequence(std::uint64_t at)
    {
        m_state = State::escape;
        m_start = at;
        m_intermediate = 0;
        m_marker = 0;
        m_size = 0;
        m_stray = false;
        m_overflow = false;
        m_payload.clear();
    }
    // ESC, CAN or SUB breaking off a sequence; false when this tokenizer lets the byte in.
    bool broken_off(std::uint8_t byte, std::uint64_t at)
    {
        if (m_breaks != Breaks::anywhere || (byte != esc && byte != can && byte != sub))
            return false;
        if (byte == esc)
            start_sequence(at);
        else
            m_state = State::ground;
        return true;
    }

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

constexpr bool is_private_marker(std::uint8_t byte)
{
    return byte >= 0x3C && byte <= 0x3F;
}

// For the ESC at `at`: the index just after a CSI without a private marker that ends, with
// nothing but parameter bytes, within `size`; 0 for anything else. A sink that does not read such
// sequences has them passed over this way, the tokenizer's state untouched.
inline std::size_t plain_csi_end(const std::uint8_t* data, std::size_t at, std::size_t size)
{
    std::size_t end = at + 2;
    if (end >= size || data[at + 1] != '[' || is_private_marker(data[end]))
        return 0;
    while (end < size && is_parameter_byte(data[end]))
        ++end;
    return end < size && is_final_byte(data[end]) ? end + 1 : 0;
}

// Index of the first C0 control (a byte below 0x20) from `i`, or `size`. Text and string payloads
// are long runs without one, so they are read eight bytes at a time.
inline std::size_t find_control(const std::uint8_t* data, std::size_t i, std::size_t size)
{
    constexpr std::uint64_t ones = 0x0101'0101'0101'0101;
    constexpr std::uint64_t highs = 0x8080'8080'8080'8080;
    while (i + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, sizeof word);
        // Some byte is below 0x20 exactly when this has a high bit set.
        if (((word - ones * 0x20) & ~word & highs) != 0)
            break;
        i += 8;
    }
    while (i < size && data[i] >= 0x20)
        ++i;
    return i;
}

template<class S>
void Tokenizer::feed(std::span<const std::uint8_t> bytes, S& sink)
{
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        switch (m_state) {
        case State::ground:
            i = ground(bytes, i, sink);
            break;
        case State::escape: {
            const std::uint8_t byte = bytes[i];
            ++i;
            if (escape_byte(byte, m_offset + i - 1))
                sink.escape(Escape { 0, byte, m_start }, i);
            break;
        }
        case State::charset: {
            const std::uint8_t byte = bytes[i];
            ++i;
            if (broken_off(byte, m_offset + i - 1))
                break;
            sink.escape(Escape { m_intermediate, byte, m_start }, i);
            m_state = State::ground;
            break;
        }
        case State::csi:
            i = csi(bytes, i, sink);
            break;
        case State::osc:
        case State::string:
            i = string(bytes, i, sink);
            break;
        case State::string_escape:
            if (bytes[i] == '\\') {
                ++i;
                end_string(i, sink);
            } else {
                i = string_escape(bytes, i);
            }
            break;
        }
    }
    m_offset += size;
}

// Ground stays in its loop through every sequence that ends within the bytes, so that colour
// output (a short sequence every few bytes) does not go back through the state switch; a CSI
// that no sink reads is passed over in the loop itself.
template<class S>
std::size_t Tokenizer::ground(std::span<const std::uint8_t> bytes, std::size_t i, S& sink)
{
    const std::uint8_t* const data = bytes.data();
    const std::size_t size = bytes.size();
    if (m_text == Text::skipped) {
        while (i < size) {
            const void* found = std::memchr(data + i, esc, size - i);
            if (!found)
                return size;
            const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
            const std::size_t passed = S::reads_plain_csi ? 0 : plain_csi_end(data, at, size);
            i = passed != 0 ? passed : sequence(bytes, at, sink);
            if (m_state != State::ground)
                return i;
        }
        return i;
    }
    // Text and the controls between its runs (line feeds, mostly) stay in this loop too.
    while (i < size) {
        const std::size_t run = find_control(data, i, size);
        if (run > i)
            sink.print(bytes.subspan(i, run - i), run);
        if (run == size)
            return size;
        if (data[run] == esc) {
            const std::size_t passed = S::reads_plain_csi ? 0 : plain_csi_end(data, run, size);
            i = passed != 0 ? passed : sequence(bytes, run, sink);
            if (m_state != State::ground)
                return i;
            continue;
        }
        sink.control(data[run], run + 1);
        i = run + 1;
    }
    return i;
}

template<class S>
std::size_t Tokenizer::string(std::span<const std::uint8_t> bytes, std::size_t i, S& sink)
{
    const std::uint8_t* const data = bytes.data();
    const std::size_t size = bytes.size();
    const auto ends_string = [this](std::uint8_t byte) {
        return byte == bel || byte == esc || (m_breaks == Breaks::anywhere && (byte == can || byte == sub));
    };
    std::size_t end = find_control(data, i, size);
    while (end < size && !ends_string(data[end]))
        end = find_control(data, end + 1, size);
    if (S::reads_strings && m_state == State::osc) {
        const std::size_t run = end - i;
        const std::size_t room = max_osc_bytes - m_payload.size();
        if (run > room)
            m_overflow = true;
        m_payload.insert(m_payload.end(), data + i, data + i + std::min(run, room));
    }
    if (end == size)
        return size;
    const std::uint8_t byte = data[end];
    if (byte == bel) {
        end_string(end + 1, sink);
    } else if (byte == esc) {
        m_string_esc = m_offset + end;
        m_state = State::string_escape;
    } else {
        m_state = State::ground; // CAN or SUB: the string is abandoned
    }
    return end + 1;
}

// The ESC at `at` begins a sequence; a CSI or an OSC, most of what programs send, is read on at
// once rather than a byte at a time through the state switch.
template<class S>
std::size_t Tokenizer::sequence(std::span<const std::uint8_t> bytes, std::size_t at, S& sink)
{
    start_sequence(m_offset + at);
    if (at + 1 >= bytes.size())
        return at + 1;
    if (bytes[at + 1] == '[') {
        m_state = State::csi;
        return csi(bytes, at + 2, sink);
    }
    if (bytes[at + 1] == ']') {
        m_kind = StringKind::osc;
        m_state = State::osc;
        return string(bytes, at + 2, sink);
    }
    return at + 1;
}

// A sequence's parameters in one loop, as colour output is mostly short SGR sequences.
template<class S>
std::size_t Tokenizer::csi(std::span<const std::uint8_t> bytes, std::size_t i, S& sink)
{
    const std::uint8_t* const data = bytes.data();
    const std::size_t size = bytes.size();
    while (i < size) {
        std::size_t run = i;
        while (run < size && is_parameter_byte(data[run]))
            ++run;
        if (run > i) {
            // Only a sequence's first byte can be its private marker.
            std::size_t from = i;
            if (m_size == 0 && is_private_marker(data[i]))
                m_marker = data[from++];
            if (S::reads_plain_csi || m_marker != 0)
                keep_params(data + from, run - from);
            m_size += run - i;
            i = run;
            if (i == size)
                break;
        }
        const std::uint8_t byte = data[i];
        ++i;
        if (is_final_byte(byte)) {
            if (S::reads_plain_csi || m_marker != 0) {
                const std::string_view params(reinterpret_cast<const char*>(m_payload.data()), m_payload.size());
                sink.csi(Csi { m_marker, params, m_size, byte, m_stray, m_start }, i);
            }
            m_state = State::ground;
            return i;
        }
        if (broken_off(byte, m_offset + i - 1))
            return i;
        m_stray = true;
    }
    return i;
}

template<class S>
void Tokenizer::end_string(std::size_t end, S& sink)
{
    if (S::reads_strings)
        sink.control_string(ControlString { m_kind, m_payload, m_overflow, m_start }, end);
    m_state = State::ground;
}

} // namespace quorvane::vt
