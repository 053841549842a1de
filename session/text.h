#pragma once

#include "session/vt/tokenizer.h"

#include <cstdint>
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
    explicit PrintedBytes(std::size_t expected = 0) { m_bytes.reserve(expected); }
    void print(std::span<const std::uint8_t> run, std::size_t end) override;
    void control(std::uint8_t byte, std::size_t end) override;
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// The tokenizer PrintedBytes reads: stored output is text to show, so a sequence runs to its own
// end and nothing of a string or CSI that another byte came into shows as text.
inline vt::Tokenizer printed_tokenizer()
{
    return vt::Tokenizer(vt::Breaks::at_their_end, vt::Text::reported);
}

} // namespace quorvane::text
