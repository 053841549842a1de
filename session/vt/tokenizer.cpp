#include "session/vt/tokenizer.h"

#include <algorithm>
#include <cstring>

namespace quorvane::vt {

namespace {

bool is_private_marker(std::uint8_t byte)
{
    return byte >= 0x3C && byte <= 0x3F;
}

bool ends_string(std::uint8_t byte, Breaks breaks)
{
    return byte == bel || byte == esc || (breaks == Breaks::anywhere && (byte == can || byte == sub));
}

} // namespace

void Tokenizer::feed(std::span<const std::uint8_t> bytes, Sink& sink)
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
            escape_byte(byte, m_offset + i - 1, i, sink);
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
        case State::string_escape: {
            const std::uint8_t byte = bytes[i];
            if (byte == '\\') {
                ++i;
                end_string(i, sink);
            } else if (m_breaks == Breaks::anywhere) {
                // The ESC breaks the string off and begins what follows; this byte is its second.
                start_sequence(m_string_esc);
            } else {
                // The ESC belongs to the string; this byte is read as part of it again.
                if (m_kind == StringKind::osc && m_payload.size() < max_osc_bytes)
                    m_payload.push_back(esc);
                else if (m_kind == StringKind::osc)
                    m_overflow = true;
                if (byte == esc) {
                    m_string_esc = m_offset + i;
                    ++i;
                } else {
                    m_state = m_kind == StringKind::osc ? State::osc : State::string;
                }
            }
            break;
        }
        }
    }
    m_offset += size;
}

std::size_t Tokenizer::ground(std::span<const std::uint8_t> bytes, std::size_t i, Sink& sink)
{
    const std::uint8_t* const data = bytes.data();
    const std::size_t size = bytes.size();
    if (m_text == Text::skipped) {
        const void* found = std::memchr(data + i, esc, size - i);
        if (!found)
            return size;
        const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
        return sequence(bytes, at, sink);
    }
    // Text and the controls between its runs (line feeds, mostly) stay in this loop until an ESC.
    while (i < size) {
        std::size_t run = i;
        while (run < size && data[run] >= 0x20)
            ++run;
        if (run > i)
            sink.print(bytes.subspan(i, run - i), run);
        if (run == size)
            return size;
        if (data[run] == esc)
            return sequence(bytes, run, sink);
        sink.control(data[run], run + 1);
        i = run + 1;
    }
    return size;
}

std::size_t Tokenizer::string(std::span<const std::uint8_t> bytes, std::size_t i, Sink& sink)
{
    const std::uint8_t* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t end = i;
    while (end < size && !(data[end] < 0x20 && ends_string(data[end], m_breaks)))
        ++end;
    if (m_state == State::osc) {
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

// The ESC at `at` begins a sequence; a CSI, most of what programs send, is read on at once
// rather than a byte at a time through the state switch.
std::size_t Tokenizer::sequence(std::span<const std::uint8_t> bytes, std::size_t at, Sink& sink)
{
    start_sequence(m_offset + at);
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[')
        return at + 1;
    m_state = State::csi;
    return csi(bytes, at + 2, sink);
}

// A sequence's parameters in one loop, as colour output is mostly short SGR sequences.
std::size_t Tokenizer::csi(std::span<const std::uint8_t> bytes, std::size_t i, Sink& sink)
{
    const std::uint8_t* const data = bytes.data();
    const std::size_t size = bytes.size();
    while (i < size) {
        std::size_t run = i;
        while (run < size && data[run] >= 0x20 && data[run] <= 0x3F)
            ++run;
        if (run > i) {
            // Only a sequence's first byte can be its private marker.
            std::size_t from = i;
            if (m_size == 0 && is_private_marker(data[i]))
                m_marker = data[from++];
            const std::size_t kept = std::min(run - from, max_csi_params - m_payload.size());
            m_payload.insert(m_payload.end(), data + from, data + from + kept);
            m_size += run - i;
            i = run;
            if (i == size)
                break;
        }
        const std::uint8_t byte = data[i];
        ++i;
        if (is_final_byte(byte)) {
            const std::string_view params(reinterpret_cast<const char*>(m_payload.data()), m_payload.size());
            sink.csi(Csi { m_marker, params, m_size, byte, m_stray, m_start }, i);
            m_state = State::ground;
            return i;
        } else if (broken_off(byte, m_offset + i - 1)) {
            return i;
        } else {
            m_stray = true;
        }
    }
    return i;
}

void Tokenizer::escape_byte(std::uint8_t byte, std::uint64_t at, std::size_t end, Sink& sink)
{
    if (m_breaks == Breaks::anywhere && broken_off(byte, at))
        return;
    switch (byte) {
    case '[':
        m_state = State::csi;
        return;
    case ']':
        m_kind = StringKind::osc;
        m_state = State::osc;
        return;
    case 'P':
    case 'X':
    case '^':
    case '_':
        m_kind = byte == 'P' ? StringKind::dcs
            : byte == 'X'    ? StringKind::sos
            : byte == '^'    ? StringKind::pm
                             : StringKind::apc;
        m_state = State::string;
        return;
    case '(':
    case ')':
    case '*':
    case '+':
        m_intermediate = byte;
        m_state = State::charset;
        return;
    default:
        sink.escape(Escape { 0, byte, m_start }, end);
        m_state = State::ground;
        return;
    }
}

void Tokenizer::start_sequence(std::uint64_t at)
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

void Tokenizer::end_string(std::size_t end, Sink& sink)
{
    sink.control_string(ControlString { m_kind, m_payload, m_overflow, m_start }, end);
    m_state = State::ground;
}

bool Tokenizer::broken_off(std::uint8_t byte, std::uint64_t at)
{
    if (m_breaks != Breaks::anywhere)
        return false;
    if (byte == esc) {
        start_sequence(at);
        return true;
    }
    if (byte == can || byte == sub) {
        m_state = State::ground;
        return true;
    }
    return false;
}

} // namespace quorvane::vt
