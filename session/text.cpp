#include "session/text.h"

#include "core/unicode.h"

#include <algorithm>

namespace quorvane::text {

namespace {

// Step one: the printed bytes and BS, TAB, LF and CR; every sequence and other control goes.
std::string strip(std::string_view in)
{
    vt::Tokenizer tokenizer = printed_tokenizer();
    PrintedBytes printed(in.size());
    tokenizer.feed({ reinterpret_cast<const std::uint8_t*>(in.data()), in.size() }, printed);
    return printed.take();
}

std::size_t spaces_before(const std::string& b, std::size_t end)
{
    std::size_t count = 0;
    while (count < end && b[end - 1 - count] == ' ')
        ++count;
    return count;
}

// Step two: zsh ends an unterminated last line with a reverse-video "%", enough spaces to wrap
// the line, and carriage returns (PROMPT_SP); a reader never saw that marker as text.
void cut_partial_line_marker(std::string& b)
{
    if (b.size() <= 1 || b.back() != '\r')
        return;
    const std::size_t last_cr = b.size() - 1;
    const std::size_t i = spaces_before(b, last_cr);
    if (i > 16)
        return;
    if (last_cr < i + 1)
        return;
    const std::size_t cr = last_cr - i - 1;
    if (cr == 0 || b[cr] != '\r')
        return;
    const std::size_t j = spaces_before(b, cr);
    if (j < 8)
        return;
    std::size_t m = cr - j;
    for (std::size_t step = 0; step < i; ++step) {
        if (m == 0)
            return;
        std::size_t start = m - 1;
        while (start > 0 && (static_cast<unsigned char>(b[start]) & 0xC0) == 0x80)
            --start;
        if (b[start] == '\n' || b[start] == '\r')
            return;
        m = start;
    }
    b.resize(m);
}

void append_trimmed_end(std::string& out, std::string_view row)
{
    std::size_t end = row.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(row[start]) & 0xC0) == 0x80)
            --start;
        std::size_t probe = start;
        if (!unicode::is_white_space(unicode::next_scalar(row, probe)))
            break;
        end = start;
    }
    out.append(row.substr(0, end));
}

// Step four for one line: draw it as a terminal would, CR to column 0, BS one column left.
void append_row(std::string& out, std::string_view line, std::u32string& cells)
{
    // A carriage return at the end of a line (CR LF) moves the cursor and draws nothing.
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // One pass over the line: find_first_of would look each byte up in the set with a call.
    if (std::none_of(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\b'; })) {
        append_trimmed_end(out, line);
        return;
    }
    cells.clear();
    std::size_t cursor = 0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const char32_t c = unicode::next_scalar(line, pos);
        if (c == U'\r') {
            cursor = 0;
        } else if (c == U'\b') {
            if (cursor > 0)
                --cursor;
        } else {
            if (cursor < cells.size())
                cells[cursor] = c;
            else
                cells.push_back(c);
            ++cursor;
        }
    }
    std::size_t end = cells.size();
    while (end > 0 && unicode::is_white_space(cells[end - 1]))
        --end;
    for (std::size_t k = 0; k < end; ++k)
        unicode::append_utf8(out, cells[k]);
}

} // namespace

std::string plain_text(std::string_view bytes)
{
    std::string kept = strip(bytes);
    cut_partial_line_marker(kept);
    // Decode into a second buffer only when needed: large fresh buffers cost page faults.
    std::string decoded;
    std::string_view text = kept;
    if (!unicode::is_valid_utf8(kept)) {
        decoded = unicode::decode_lossy(kept);
        text = decoded;
    }

    std::string out;
    out.reserve(text.size());
    std::u32string cells;
    std::string_view rest = text;
    while (true) {
        const auto newline = rest.find('\n');
        append_row(out, rest.substr(0, newline), cells);
        if (newline == std::string_view::npos)
            break;
        out.push_back('\n');
        rest.remove_prefix(newline + 1);
    }
    return out;
}

std::string plain_text(std::span<const std::uint8_t> bytes)
{
    return plain_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace quorvane::text
