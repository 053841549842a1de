/*
 * Turns a terminal's output bytes into shell-integration marks. Both scan overloads feed a batch
 * to the tokenizer, which hands finished sequences to a MarkReader. The reader sends OSC payloads
 * to parse_osc, which picks a parser by the number before the first ";", and looks for
 * alternate-screen switches in CSI sequences itself. What is left of a sequence at the end of a
 * batch lives in the tokenizer alone, so batches must come in stream order. Text from the shell is
 * unescaped first and made valid UTF-8 last.
 */
#include "session/marks/scanner.h"

#include "core/hex.h"
#include "core/unicode.h"

#include <algorithm>
#include <charconv>

namespace quorvane::marks {

namespace {

// A view of the same bytes, not a copy: it must not outlive the payload.
std::string_view as_text(std::span<const std::uint8_t> bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// Text before and after the first ";" (the whole text and "" when there is none).
std::pair<std::string_view, std::string_view> split_first(std::string_view text)
{
    const auto semicolon = text.find(';');
    if (semicolon == std::string_view::npos)
        return { text, {} };
    return { text.substr(0, semicolon), text.substr(semicolon + 1) };
}

// The length is tested first, so an escape cut off by the end of the text is refused without
// reading past it.
bool is_hex_pair(std::string_view bytes, std::size_t at)
{
    return at + 1 < bytes.size() && hex::digit_value(bytes[at]) >= 0 && hex::digit_value(bytes[at + 1]) >= 0;
}

bool is_ascii(std::string_view bytes)
{
    // The cast matters where char is signed: there a byte such as 0xC3 is negative and would pass
    // as ASCII.
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Decoded bytes as valid UTF-8; ASCII, nearly every path, is so already and is not copied again.
std::string valid_utf8(std::string bytes)
{
    return is_ascii(bytes) ? std::move(bytes) : unicode::decode_lossy(bytes);
}

// Needs a true is_hex_pair at the same index. For "3b" it gives 3 * 16 + 11 = 59, the character
// ";".
char hex_byte(std::string_view bytes, std::size_t at)
{
    return static_cast<char>(hex::digit_value(bytes[at]) * 16 + hex::digit_value(bytes[at + 1]));
}

// A decimal status with an optional sign: "+5" gives 5 and "-1" gives -1. An empty field, trailing
// text or a number beyond 32 bits gives none.
std::optional<std::int32_t> parse_status(std::string_view field)
{
    field = unicode::trim(field);
    const bool plus = field.starts_with('+');
    if (plus)
        field.remove_prefix(1);
    // from_chars takes a "-" but no "+", so the plus is removed by hand; this keeps "+-5" and
    // "++5" from passing as numbers.
    if (field.empty() || (field.front() == '-' && plus) || field.front() == '+')
        return std::nullopt;
    std::int32_t value = 0;
    const auto* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<Mark> parse_osc7(std::string_view rest)
{
    std::string_view after_scheme;
    if (rest.size() > 6 && rest.starts_with("file://"))
        after_scheme = rest.substr(7);
    else if (rest.size() >= 18 && rest.starts_with("kitty-shell-cwd://"))
        after_scheme = rest.substr(18);
    else
        return std::nullopt;
    // The host name before the first slash is dropped; a URL without a path yields no mark.
    const auto slash = after_scheme.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string path = percent_decode(after_scheme.substr(slash));
    const auto is_ascii_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // A drive path loses the slash the URL form puts before it: "/C:/work" becomes "C:/work".
    if (path.size() > 2 && path[0] == '/' && is_ascii_letter(path[1]) && path[2] == ':')
        path.erase(0, 1);
    return Mark::cwd(std::move(path));
}

std::optional<Mark> parse_osc633(std::string_view rest)
{
    const auto [letter, arguments] = split_first(rest);
    if (letter.size() != 1)
        return std::nullopt;
    switch (letter[0]) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
        return parse_prompt_mark(rest);
    case 'E':
        // The command ends at the next ";" and later fields are ignored, so a semicolon inside the
        // command has to arrive as \x3b.
        return Mark::command_line(unescape(split_first(arguments).first));
    case 'P':
        // The folder is not split at ";", so one in its name survives; an empty folder yields no
        // mark.
        if (arguments.size() > 4 && arguments.starts_with("Cwd="))
            return Mark::cwd(unescape(arguments.substr(4)));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

void MarkScanner::scan(std::span<const std::uint8_t> batch, MarkSink& sink)
{
    // A reader per call is enough, because it holds nothing but the sink.
    MarkReader reader(sink);
    m_tokenizer.feed(batch, reader);
}

std::vector<PositionedMark> MarkScanner::scan(std::span<const std::uint8_t> batch)
{
    MarkCollector collect;
    scan(batch, collect);
    return std::move(collect.marks);
}

void MarkReader::control_string(const vt::ControlString& string, std::size_t end)
{
    if (string.kind != vt::StringKind::osc || string.overflow)
        return;
    if (auto mark = parse_osc(string.payload))
        m_sink.on_mark(std::move(*mark), end);
}

// Reports at most one mark per sequence, however many of the three modes it lists. With "?1;1049h"
// the loop passes over "1", then matches "1049" and reports the alternate screen as on.
void MarkReader::csi(const vt::Csi& sequence, std::size_t end)
{
    if (sequence.size > max_csi_bytes || sequence.marker != '?'
        || (sequence.final_byte != 'h' && sequence.final_byte != 'l'))
        return;
    std::string_view rest = sequence.params;
    while (true) {
        const auto [piece, after] = split_first(rest);
        if (piece == "47" || piece == "1047" || piece == "1049") {
            m_sink.on_mark(Mark::alt_screen(sequence.final_byte == 'h'), end);
            return;
        }
        // A piece as long as the rest means no ";" was left, so this was the last parameter.
        if (piece.size() == rest.size())
            return;
        rest = after;
    }
}

std::optional<Mark> parse_osc(std::span<const std::uint8_t> payload)
{
    // Payloads are nearly always ASCII; only other bytes need the lossy decoding.
    const std::string_view raw = as_text(payload);
    // Declared outside the branch because text, and the pieces split from it, may point into it
    // until the function returns.
    std::string decoded;
    std::string_view text = raw;
    if (!is_ascii(raw)) {
        decoded = unicode::decode_lossy(raw);
        text = decoded;
    }
    const auto [code, rest] = split_first(text);
    if (code == "133")
        return parse_prompt_mark(rest);
    if (code == "633")
        return parse_osc633(rest);
    if (code == "7")
        return parse_osc7(rest);
    if (code == "1337") {
        if (rest.size() > 11 && rest.starts_with("CurrentDir="))
            return Mark::cwd(std::string(rest.substr(11)));
        return std::nullopt;
    }
    return std::nullopt;
}

// Serves both OSC 133 and OSC 633. Fields after A, B or C are ignored; "D;1;x" gives status 1, and
// a bare "D" a finished command without a status.
std::optional<Mark> parse_prompt_mark(std::string_view text)
{
    const auto [letter, remainder] = split_first(text);
    if (letter.size() != 1)
        return std::nullopt;
    switch (letter[0]) {
    case 'A':
        return Mark::prompt_start();
    case 'B':
        return Mark::command_start();
    case 'C':
        return Mark::command_executed();
    case 'D':
        return Mark::command_finished(parse_status(split_first(remainder).first));
    default:
        return std::nullopt;
    }
}

std::string unescape(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 1 < bytes.size()) {
            // The doubled backslash is tested first and consumed whole, so \\x41 comes out as the
            // text \x41 and not as "A".
            if (bytes[i + 1] == '\\') {
                out.push_back('\\');
                ++i;
                continue;
            }
            if (bytes[i + 1] == 'x' && is_hex_pair(bytes, i + 2)) {
                out.push_back(hex_byte(bytes, i + 2));
                // Three here and one from the loop step over the four characters of \xHH.
                i += 3;
                continue;
            }
        }
        out.push_back(bytes[i]);
    }
    // Decoding waits for the whole text, since one character may be spread over several escapes.
    return valid_utf8(std::move(out));
}

// Works in a single pass, so "%2541" gives "%41" and is not decoded again. A "%" without two hex
// digits after it stays, as in "100%".
std::string percent_decode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && is_hex_pair(bytes, i + 1)) {
            out.push_back(hex_byte(bytes, i + 1));
            i += 2;
            continue;
        }
        out.push_back(bytes[i]);
    }
    return valid_utf8(std::move(out));
}

} // namespace quorvane::marks
