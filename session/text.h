#pragma once

#include "session/vt/tokenizer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::text {

// Raw terminal output as a reader would see it: escape sequences and control bytes removed,
// carriage returns and backspaces applied within each line, trailing blanks of every line cut,
// and zsh's partial-line marker at the very end removed. Always valid UTF-8; pure, no limit of
// its own (callers bound the input).
std::string plain_text(std::span<const std::uint8_t> bytes);
std::string plain_text(std::string_view bytes);

// The first step of plain_text as a sink: the printed bytes and BS, TAB, LF and CR, in order;
// every escape sequence and other control byte goes.
class PrintedBytes final : public vt::Sink {
public:
    static constexpr bool reads_plain_csi = false;
    static constexpr bool reads_strings = false;

    // Room is made ahead (`expected` bytes, doubled when short) and each run copied into it, as
    // colour output comes in runs of a few bytes, too short for a string append each.
    explicit PrintedBytes(std::size_t expected = 0) : m_bytes(expected, '\0') { }
    void print(std::span<const std::uint8_t> run, std::size_t) override
    {
        std::memcpy(room(run.size()), run.data(), run.size());
    }
    void control(std::uint8_t byte, std::size_t) override
    {
        if (byte == '\b' || byte == '\t' || byte == '\n' || byte == '\r')
            *room(1) = static_cast<char>(byte);
    }
    std::string take()
    {
        m_bytes.resize(m_size);
        m_size = 0;
        return std::move(m_bytes);
    }

private:
    char* room(std::size_t count)
    {
        if (m_bytes.size() - m_size < count)
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + count));
        char* at = m_bytes.data() + m_size;
        m_size += count;
        return at;
    }

    std::string m_bytes;
    std::size_t m_size = 0;
};

// The tokenizer PrintedBytes reads: stored output is text to show, so a sequence runs to its own
// end and nothing of a string or CSI that another byte came into shows as text.
inline vt::Tokenizer printed_tokenizer()
{
    return vt::Tokenizer(vt::Breaks::at_their_end, vt::Text::reported);
}

} // namespace quorvane::text
