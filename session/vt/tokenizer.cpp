/*
 * Holds the tokenizer steps that need no sink and so need not be templates. They only move the
 * state and the kept bytes; feed and csi in the header call them and report any token that
 * results.
 */
#include "session/vt/tokenizer.h"

namespace quorvane::vt {

std::size_t Tokenizer::string_escape(std::span<const std::uint8_t> bytes, std::size_t i)
{
    if (m_breaks == Breaks::anywhere) {
        // The ESC breaks the string off and begins what follows; this byte is its second.
        start_sequence(m_string_esc);
        // The index stays put, so feed reads this byte again in the escape state.
        return i;
    }
    // The ESC belongs to the string; this byte is read as part of it again.
    if (m_kind == StringKind::osc && m_payload.size() < max_osc_bytes)
        m_payload.push_back(esc);
    else if (m_kind == StringKind::osc)
        m_overflow = true;
    // A second ESC may itself begin the ST, so the state stays string_escape and only its offset
    // is updated.
    if (bytes[i] == esc) {
        m_string_esc = m_offset + i;
        return i + 1;
    }
    m_state = m_kind == StringKind::osc ? State::osc : State::string;
    return i;
}

void Tokenizer::keep_params(const std::uint8_t* from, std::size_t count)
{
    // The payload is cleared at each sequence start and never passes max_csi_params here, so the
    // subtraction cannot wrap.
    const std::size_t kept = std::min(count, max_csi_params - m_payload.size());
    m_payload.insert(m_payload.end(), from, from + kept);
}

bool Tokenizer::escape_byte(std::uint8_t byte, std::uint64_t at)
{
    if (broken_off(byte, at))
        return false;
    switch (byte) {
    case '[':
        m_state = State::csi;
        return false;
    case ']':
        m_kind = StringKind::osc;
        m_state = State::osc;
        return false;
    case 'P':
    case 'X':
    case '^':
    case '_':
        m_kind = byte == 'P' ? StringKind::dcs
            : byte == 'X'    ? StringKind::sos
            : byte == '^'    ? StringKind::pm
                             : StringKind::apc;
        m_state = State::string;
        return false;
    case '(':
    case ')':
    case '*':
    case '+':
        m_intermediate = byte;
        m_state = State::charset;
        return false;
    default:
        m_state = State::ground;
        return true;
    }
}

} // namespace quorvane::vt
