/*
 * Finds the headers and key-values of TOML text as byte ranges, and removes or inserts whole lines
 * by those offsets instead of printing a parsed document back. `parse` checks and reads the text;
 * `scan` runs a Scanner over the same text and yields the Statements that `remove_item` turns into
 * ranges to erase. Offsets hold only for the exact text that was scanned, so a changed text needs
 * a new scan, or the `anchor` that `remove_item` carries over. `line_ending_at`, `quote` and
 * `string_array` supply pieces for the lines handed to `insert_lines`.
 */
#include "memory/agents/toml_edit.h"

#include "core/hex.h"
#include "core/unicode.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvane::agent_config::toml_edit {

namespace {

bool is_bare_key_char(char c)
{
    // ASCII ranges only and independent of the locale; a key with other characters has to be
    // quoted.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Walks text toml++ has accepted. Every step either moves forward or fails, so no input can make
// it loop; a failure means a construct it does not know, never a crash.
class Scanner {
public:
    // The view is kept without a copy, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : m_s(text) { }

    // Each pass of the loop handles one blank or comment line, or one statement, which may span
    // lines through its value. Blank and comment lines yield no Statement, so they lie in the gaps
    // between the ranges.
    MemoryResult<std::vector<Statement>> run()
    {
        std::vector<Statement> out;
        KeyPath section;
        bool seen_header = false;
        while (!at_end()) {
            // Taken before the blanks are skipped, so that the range includes the indentation; a
            // removal would otherwise leave it behind.
            std::size_t const line_begin = m_i;
            skip_blanks();
            if (at_end())
                break;
            if (peek() == '#') {
                skip_comment();
                if (!end_of_line())
                    return fail();
                continue;
            }
            if (at_newline()) {
                skip_newline();
                continue;
            }
            Statement st;
            st.begin = line_begin;
            if (peek() == '[') {
                bool const array = peek(1) == '[';
                m_i += array ? 2 : 1;
                skip_blanks();
                auto path = key();
                if (!path)
                    return fail();
                skip_blanks();
                // The closing brackets must touch: `[[a]]` passes and `[[a] ]` fails.
                if (!take(']') || (array && !take(']')))
                    return fail();
                st.kind = array ? Statement::Kind::array_table : Statement::Kind::table;
                // Copied here and moved just below, because the keys that follow need the path
                // too. Array elements get no index, so each `[[a]]` header has the same path.
                st.path = *path;
                section = std::move(*path);
                seen_header = true;
            } else {
                auto path = key();
                if (!path)
                    return fail();
                skip_blanks();
                if (!take('='))
                    return fail();
                skip_blanks();
                st.value_begin = m_i;
                if (!value())
                    return fail();
                st.value_end = m_i;
                st.kind = Statement::Kind::key_value;
                st.in_root = !seen_header;
                // Under `[a.b]`, the line `c.d = 1` gets the path a.b.c.d, so one prefix test
                // serves headers and dotted keys alike.
                st.path = section;
                st.path.insert(st.path.end(), path->begin(), path->end());
            }
            skip_blanks();
            if (!at_end() && peek() == '#')
                skip_comment();
            // Anything left on the line besides a comment fails here, so a value the scanner read
            // too short cannot give a wrong range.
            if (!end_of_line())
                return fail();
            // Set once the line feed is consumed, so the range covers the whole line with its
            // trailing comment.
            st.end = m_i;
            out.push_back(std::move(st));
        }
        return out;
    }

private:
    bool at_end() const { return m_i >= m_s.size(); }
    // Gives NUL past the end, so looking several bytes ahead needs no bounds check at the call.
    char peek(std::size_t ahead = 0) const { return m_i + ahead < m_s.size() ? m_s[m_i + ahead] : '\0'; }
    bool take(char c)
    {
        if (at_end() || m_s[m_i] != c)
            return false;
        ++m_i;
        return true;
    }
    // substr throws beyond the end, so m_i may be at most the text's size here; at the size itself
    // the rest is empty and nothing matches.
    bool looking_at(std::string_view what) const { return m_s.substr(m_i).starts_with(what); }
    // A carriage return counts only with a line feed behind it.
    bool at_newline() const { return peek() == '\n' || (peek() == '\r' && peek(1) == '\n'); }
    // Call only when at_newline() holds: a carriage return is taken to be the first of two bytes.
    void skip_newline() { m_i += peek() == '\r' ? 2 : 1; }
    void skip_blanks()
    {
        while (!at_end() && (peek() == ' ' || peek() == '\t'))
            ++m_i;
    }
    void skip_comment()
    {
        while (!at_end() && !at_newline())
            ++m_i;
    }
    // Blanks, comments and line breaks, as arrays allow between their values.
    void skip_space()
    {
        for (;;) {
            skip_blanks();
            if (peek() == '#')
                skip_comment();
            if (!at_newline())
                return;
            skip_newline();
        }
    }
    // The end of a statement's line: its line feed is consumed.
    bool end_of_line()
    {
        if (at_end())
            return true;
        if (!at_newline())
            return false;
        skip_newline();
        return true;
    }

    // The helpers report failure as false or nullopt and leave m_i where they stopped, which is
    // the byte named in the message.
    MemoryResult<std::vector<Statement>> fail() const
    {
        return std::unexpected(MemoryError::config(fmt::format("cannot follow the TOML text at byte {}", m_i)));
    }

    // Blanks around the dots are dropped and quoted parts are unquoted: `a . "b.c"` gives the two
    // parts a and b.c. On success the cursor is also past the blanks after the key.
    std::optional<KeyPath> key()
    {
        KeyPath path;
        for (;;) {
            auto part = key_part();
            if (!part)
                return std::nullopt;
            path.push_back(std::move(*part));
            skip_blanks();
            if (!take('.'))
                return path;
            skip_blanks();
        }
    }

    std::optional<std::string> key_part()
    {
        if (peek() == '"')
            return basic_string();
        if (peek() == '\'')
            return literal_string();
        std::size_t const start = m_i;
        while (!at_end() && is_bare_key_char(peek()))
            ++m_i;
        // A bare key needs at least one character, while the quoted forms above may return an
        // empty one.
        if (m_i == start)
            return std::nullopt;
        return std::string(m_s.substr(start, m_i - start));
    }

    // A one-line basic string, decoded.
    std::optional<std::string> basic_string()
    {
        ++m_i;
        std::string out;
        while (!at_end()) {
            char const c = m_s[m_i++];
            if (c == '"')
                return out;
            if (c == '\n')
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_end())
                return std::nullopt;
            char const e = m_s[m_i++];
            switch (e) {
            case 'b':
                out += '\b';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'f':
                out += '\f';
                break;
            case 'r':
                out += '\r';
                break;
            case 'e':
                out += '\x1b';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'u':
            case 'U': {
                std::size_t const digits = e == 'u' ? 4 : 8;
                char32_t code = 0;
                for (std::size_t k = 0; k < digits; ++k) {
                    int const h = hex::digit_value(peek());
                    if (h < 0)
                        return std::nullopt;
                    code = code * 16 + static_cast<char32_t>(h);
                    ++m_i;
                }
                unicode::append_utf8(out, code);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> literal_string()
    {
        ++m_i;
        std::size_t const start = m_i;
        while (!at_end() && peek() != '\'' && peek() != '\n')
            ++m_i;
        if (!take('\''))
            return std::nullopt;
        // take() has already passed the closing quote, hence the extra one subtracted: for `'ab'`
        // at offset 0, start is 1 and m_i is 4, so the length is 2.
        return std::string(m_s.substr(start, m_i - 1 - start));
    }

    // A multi-line string opened by three `quote`s; a closing run may carry two more quotes that
    // belong to the content.
    bool multiline(char quote, bool escapes)
    {
        m_i += 3;
        while (!at_end()) {
            if (escapes && peek() == '\\') {
                // The escaped byte is skipped with its backslash, so `\"` never counts towards the
                // closing run. This may step one past the end, which at_end() allows for.
                m_i += 2;
                continue;
            }
            if (peek() == quote && peek(1) == quote && peek(2) == quote) {
                std::size_t run = 0;
                // In `"""a"""""` the run is five: two quotes of content and the three that close.
                // Stopping at three would leave two quotes over, and the statement would fail at
                // its line's end.
                while (run < 5 && peek(run) == quote)
                    ++run;
                m_i += run;
                return true;
            }
            ++m_i;
        }
        return false;
    }

    bool value()
    {
        // Three quotes are tested before one, or `"""` would read as an empty string with a stray
        // quote behind it.
        if (looking_at("\"\"\""))
            return multiline('"', true);
        if (looking_at("'''"))
            return multiline('\'', false);
        if (peek() == '"')
            return basic_string().has_value();
        if (peek() == '\'')
            return literal_string().has_value();
        if (peek() == '[')
            return array();
        if (peek() == '{')
            return inline_table();
        return scalar();
    }

    bool array()
    {
        ++m_i;
        for (;;) {
            // Skipping at the top of each round also covers a trailing comma: in `[1, 2,]` the
            // round after the last comma meets `]` and succeeds.
            skip_space();
            if (take(']'))
                return true;
            if (!value())
                return false;
            skip_space();
            if (take(','))
                continue;
            return take(']');
        }
    }

    bool inline_table()
    {
        ++m_i;
        skip_space();
        // The empty table needs its own test, because each round of the loop insists on a key.
        // Those keys are read only to get past them: `x = { a = 1 }` stays one statement with the
        // path x.
        if (take('}'))
            return true;
        for (;;) {
            skip_space();
            if (!key())
                return false;
            skip_blanks();
            if (!take('='))
                return false;
            skip_blanks();
            if (!value())
                return false;
            skip_space();
            if (take(','))
                continue;
            return take('}');
        }
    }

    // Numbers, booleans, dates and times. A date may be followed by a blank and a time.
    bool scalar()
    {
        auto const stop = [](char c) {
            return c == ' ' || c == '\t' || c == ',' || c == ']' || c == '}' || c == '#' || c == '\n' || c == '\r';
        };
        std::size_t const start = m_i;
        while (!at_end() && !stop(peek()))
            ++m_i;
        std::string_view const token = m_s.substr(start, m_i - start);
        bool const is_date = token.size() == 10 && token[4] == '-' && token[7] == '-'
            && std::all_of(token.begin(), token.begin() + 4, is_digit);
        // `1979-05-27 07:32:00` is one value, but the token stops at the blank; without this step
        // the time would be left over and the line would fail. Requiring two digits and a colon
        // keeps a comment after a plain date out of the value.
        if (is_date && peek() == ' ' && is_digit(peek(1)) && is_digit(peek(2)) && peek(3) == ':') {
            ++m_i;
            while (!at_end() && !stop(peek()))
                ++m_i;
        }
        // An empty token means that no value stands here, as when the line ends after `a =`.
        return m_i > start;
    }

    std::string_view m_s;
    // The next unread byte. It only grows, which is what bounds the scan.
    std::size_t m_i = 0;
};

// Byte offsets into the text, half-open: `end` is the first byte after the range.
struct Range {
    std::size_t begin;
    std::size_t end;
};

// The start of the blank line that ends just before `at` (a line start), if that line is blank.
std::optional<std::size_t> blank_line_before(std::string_view text, std::size_t at)
{
    if (at == 0 || text[at - 1] != '\n')
        return std::nullopt;
    std::size_t start = at - 1;
    if (start > 0 && text[start - 1] == '\r')
        --start;
    // `start` is now where the line's own ending begins; the line is blank if the text or another
    // line ending stops right there. A line holding only spaces is not blank in this sense.
    if (start == 0 || text[start - 1] == '\n')
        return start;
    return std::nullopt;
}

// The end of the line starting at `at`, if that line is blank.
std::optional<std::size_t> blank_line_at(std::string_view text, std::size_t at)
{
    // At the end of the text the rest is empty, so there is no blank line to report.
    std::string_view const rest = text.substr(at);
    if (rest.starts_with("\n"))
        return at + 1;
    if (rest.starts_with("\r\n"))
        return at + 2;
    return std::nullopt;
}

// A removed range widened by the separation an insertion gives it (Spacing::tidy).
Range tidied(std::string_view text, Range range, bool section)
{
    auto const above = blank_line_before(text, range.begin);
    // A section gives up only the blank line above it, so what follows keeps its distance.
    // Removing the table from `a = 1\n\n[t]\nx = 1\n` widens 7..17 to 6..17 and leaves `a = 1\n`.
    if (section) {
        if (above)
            range.begin = *above;
    } else {
        auto const below = blank_line_at(text, range.end);
        // In `a = 1\n\nb = 2\n\nc = 3\n`, b is 7..13 with a blank line on both sides; the range
        // becomes 6..13 and one blank line remains between a and c. A key with a neighbour
        // directly above or below takes neither.
        bool const alone = (range.begin == 0 || above) && (range.end == text.size() || below);
        if (alone && above)
            range.begin = *above;
        else if (alone && below)
            range.end = *below;
    }
    // Taking b out of `a = 1\nb = 2` also takes the line feed at 5, so the text still ends without
    // a line ending, as it did before.
    if (range.end == text.size() && !text.ends_with('\n') && range.begin > 0) {
        range.begin -= 1;
        if (range.begin > 0 && text[range.begin - 1] == '\r')
            range.begin -= 1;
    }
    return range;
}

} // namespace

MemoryResult<toml::table> parse(std::string_view text)
{
    // toml++ reports bad input by throwing; it is turned into an error value here so that callers
    // need not catch parse_error.
    try {
        return toml::parse(text);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        return std::unexpected(MemoryError::config(
            fmt::format("not valid TOML: {} at line {} column {}", e.description(), where.line, where.column)));
    }
}

MemoryResult<std::vector<Statement>> scan(std::string_view text)
{
    // Statements hold offsets and their own strings, so the result does not refer to `text`.
    return Scanner(text).run();
}

bool starts_with(const KeyPath& path, const KeyPath& prefix)
{
    // The size test must come first, since std::equal reads as many parts from `path` as `prefix`
    // has. Whole parts are compared, so `ab` is not under `a`; a path equal to the prefix matches.
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

std::string_view line_ending_at(std::string_view text, std::size_t offset)
{
    // Starting at offset - 1 finds the line feed that ends the line before; for offset 0 the
    // subtraction would wrap around.
    auto feed = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    if (feed == std::string_view::npos)
        feed = text.find('\n');
    if (feed == std::string_view::npos)
        return "\n";
    return feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

std::size_t end_of_content(std::string_view text)
{
    std::size_t end = text.size();
    // Each round moves `end` to an earlier offset, so the loop ends: `a = 1\n\n\n` goes from 8 to
    // 7 to 6.
    while (auto blank = blank_line_before(text, end))
        end = *blank;
    return end;
}

std::string remove_item(std::string_view text, const std::vector<Statement>& statements, const KeyPath& path,
    std::size_t* anchor, Spacing spacing)
{
    std::vector<Range> ranges;
    for (std::size_t k = 0; k < statements.size(); ++k) {
        const Statement& st = statements[k];
        if (!starts_with(st.path, path))
            continue;
        Range range { st.begin, st.end };
        // The key-values under a matching header go with it, along with comments between them, and
        // k moves past them so that they are not visited again. A matching sub-table header is a
        // statement of its own and gets its own range.
        if (st.kind != Statement::Kind::key_value) {
            // A section runs to its last key-value; comments after that belong to what follows.
            while (k + 1 < statements.size() && statements[k + 1].kind == Statement::Kind::key_value)
                range.end = statements[++k].end;
        }
        if (spacing == Spacing::tidy)
            range = tidied(text, range, st.kind != Statement::Kind::key_value);
        // Widened ranges may meet the one before.
        if (!ranges.empty() && range.begin <= ranges.back().end)
            ranges.back().end = std::max(ranges.back().end, range.end);
        else
            ranges.push_back(range);
    }
    std::string out(text);
    // Ranges come in document order and never overlap, so removing from the back keeps the
    // earlier offsets valid.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        out.erase(it->begin, it->end - it->begin);
        // Going from the back, the anchor is still an old offset as far as the remaining ranges
        // are concerned. With 6..13 removed, anchor 14 becomes 7, and anchor 10, inside the gap,
        // becomes 6.
        if (anchor != nullptr) {
            if (*anchor >= it->end)
                *anchor -= it->end - it->begin;
            else if (*anchor > it->begin)
                *anchor = it->begin;
        }
    }
    return out;
}

std::string insert_lines(std::string_view text, std::size_t offset, std::string_view lines, std::string_view eol)
{
    // Adding `b = 2\n` to `a = 1` gives `a = 1\nb = 2`: the line ending moves from behind the new
    // line to before it. An empty text takes the plain path below.
    if (offset == text.size() && !text.empty() && text.back() != '\n') {
        std::string_view body = lines;
        if (body.ends_with(eol))
            body.remove_suffix(eol.size());
        return fmt::format("{}{}{}", text, eol, body);
    }
    return fmt::format("{}{}{}", text.substr(0, offset), lines, text.substr(offset));
}

std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                out += fmt::format("\\u{:04X}", static_cast<unsigned>(static_cast<unsigned char>(c)));
            else
                out += c;
        }
    }
    out += '"';
    return out;
}

std::string string_array(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            out += ", ";
        out += quote(items[k]);
    }
    out += ']';
    return out;
}

// The node belongs to `root`, so the pointer is good only while that table lives. An empty path
// gives the root itself. Arrays are not entered, so a path leading through an array of tables
// finds nothing.
const toml::node* find(const toml::table& root, const KeyPath& path)
{
    const toml::node* node = &root;
    for (const auto& part : path) {
        const toml::table* table = node->as_table();
        if (table == nullptr)
            return nullptr;
        node = table->get(part);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

} // namespace quorvane::agent_config::toml_edit
