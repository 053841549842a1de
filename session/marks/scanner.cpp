#include "session/marks/scanner.h"

#include "core/hex.h"
#include "core/unicode.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace quorvane::marks {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t bel = 0x07;
constexpr std::uint8_t can = 0x18;
constexpr std::uint8_t sub = 0x1A;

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

bool is_hex_pair(std::string_view bytes, std::size_t at)
{
    return at + 1 < bytes.size() && hex::digit_value(bytes[at]) >= 0 && hex::digit_value(bytes[at + 1]) >= 0;
}

char hex_byte(std::string_view bytes, std::size_t at)
{
    return static_cast<char>(hex::digit_value(bytes[at]) * 16 + hex::digit_value(bytes[at + 1]));
}

std::optional<std::int32_t> parse_status(std::string_view field)
{
    field = unicode::trim(field);
    const bool plus = field.starts_with('+');
    if (plus)
        field.remove_prefix(1);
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
    const auto slash = after_scheme.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string path = percent_decode(after_scheme.substr(slash));
    const auto is_ascii_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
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
        return Mark::command_line(unescape(split_first(arguments).first));
    case 'P':
        if (arguments.size() > 4 && arguments.starts_with("Cwd="))
            return Mark::cwd(unescape(arguments.substr(4)));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

void MarkScanner::clear()
{
    m_payload.clear();
    m_overflow = false;
}

void MarkScanner::scan(std::span<const std::uint8_t> batch, MarkSink& sink)
{
    const std::uint8_t* const data = batch.data();
    const std::size_t size = batch.size();
    std::size_t i = 0;
    while (i < size) {
        switch (m_state) {
        case State::ground: {
            const void* found = std::memchr(data + i, esc, size - i);
            if (!found)
                return;
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data) + 1;
            m_state = State::escape;
            break;
        }
        case State::escape: {
            const std::uint8_t byte = data[i++];
            clear();
            m_state = byte == esc ? State::escape
                : byte == '['     ? State::csi
                : byte == ']'     ? State::osc
                                  : State::ground;
            break;
        }
        case State::osc: {
            // Take the run of payload bytes up to the next byte that ends or breaks the string.
            std::size_t end = i;
            while (end < size) {
                const std::uint8_t byte = data[end];
                if (byte < 0x20 && (byte == bel || byte == esc || byte == can || byte == sub))
                    break;
                ++end;
            }
            const std::size_t run = end - i;
            const std::size_t room = max_osc_bytes - m_payload.size();
            if (run > room)
                m_overflow = true;
            m_payload.insert(m_payload.end(), data + i, data + i + std::min(run, room));
            i = end;
            if (i == size)
                return;
            const std::uint8_t byte = data[i++];
            if (byte == bel) {
                end_osc(i, sink);
            } else if (byte == esc) {
                m_state = State::osc_escape;
            } else {
                clear();
                m_state = State::ground;
            }
            break;
        }
        case State::osc_escape: {
            const std::uint8_t byte = data[i++];
            if (byte == '\\') {
                end_osc(i, sink);
                break;
            }
            clear();
            m_state = byte == esc ? State::escape
                : byte == '['     ? State::csi
                : byte == ']'     ? State::osc
                                  : State::ground;
            break;
        }
        case State::csi: {
            const std::uint8_t byte = data[i++];
            if (byte >= 0x20 && byte <= 0x3F) {
                if (m_payload.size() < max_csi_bytes)
                    m_payload.push_back(byte);
                else
                    m_overflow = true;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                end_csi(byte, i, sink);
            } else if (byte == can || byte == sub) {
                clear();
                m_state = State::ground;
            } else if (byte == esc) {
                clear();
                m_state = State::escape;
            }
            break;
        }
        }
    }
}

std::vector<PositionedMark> MarkScanner::scan(std::span<const std::uint8_t> batch)
{
    struct Collect final : MarkSink {
        std::vector<PositionedMark> marks;
        void on_mark(Mark mark, std::size_t position) override { marks.push_back({ std::move(mark), position }); }
    } collect;
    scan(batch, collect);
    return std::move(collect.marks);
}

void MarkScanner::end_osc(std::size_t position, MarkSink& sink)
{
    if (!m_overflow) {
        if (auto mark = parse_osc(m_payload))
            sink.on_mark(std::move(*mark), position);
    }
    clear();
    m_state = State::ground;
}

void MarkScanner::end_csi(std::uint8_t final_byte, std::size_t position, MarkSink& sink)
{
    if (!m_payload.empty() && !m_overflow && m_payload.front() == '?' && (final_byte == 'h' || final_byte == 'l')) {
        const std::string params = unicode::decode_lossy(as_text(m_payload).substr(1));
        std::string_view rest = params;
        bool switches = false;
        while (true) {
            const auto [piece, after] = split_first(rest);
            if (piece == "47" || piece == "1047" || piece == "1049")
                switches = true;
            if (piece.size() == rest.size())
                break;
            rest = after;
        }
        if (switches)
            sink.on_mark(Mark::alt_screen(final_byte == 'h'), position);
    }
    clear();
    m_state = State::ground;
}

std::optional<Mark> parse_osc(std::span<const std::uint8_t> payload)
{
    // Payloads are nearly always ASCII; only other bytes need the lossy decoding.
    const std::string_view raw = as_text(payload);
    std::string decoded;
    std::string_view text = raw;
    if (std::any_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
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
            if (bytes[i + 1] == '\\') {
                out.push_back('\\');
                ++i;
                continue;
            }
            if (bytes[i + 1] == 'x' && is_hex_pair(bytes, i + 2)) {
                out.push_back(hex_byte(bytes, i + 2));
                i += 3;
                continue;
            }
        }
        out.push_back(bytes[i]);
    }
    return unicode::decode_lossy(out);
}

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
    return unicode::decode_lossy(out);
}

} // namespace quorvane::marks
