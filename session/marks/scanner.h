#pragma once

#include "session/vt/tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Shell-integration marks in terminal output. The scanner only observes the stream: the bytes
// reach the page and the block store exactly as the shell wrote them.
namespace quorvane::marks {

enum class MarkKind : std::uint8_t {
    prompt_start,     // OSC 133/633 A
    command_start,    // OSC 133/633 B
    command_executed, // OSC 133/633 C
    command_finished, // OSC 133/633 D, with an optional exit status
    command_line,     // OSC 633 E, the command line as the shell saw it
    cwd,              // OSC 633 P;Cwd=, OSC 7, OSC 1337 CurrentDir=
    alt_screen,       // CSI ? 47/1047/1049 h or l
};

struct Mark {
    MarkKind kind = MarkKind::prompt_start;
    std::optional<std::int32_t> exit_status; // command_finished only
    std::string text;                        // command_line and cwd: valid UTF-8
    bool on = false;                         // alt_screen only

    static Mark of(MarkKind kind) { return Mark { kind, std::nullopt, {}, false }; }
    static Mark prompt_start() { return of(MarkKind::prompt_start); }
    static Mark command_start() { return of(MarkKind::command_start); }
    static Mark command_executed() { return of(MarkKind::command_executed); }
    static Mark command_finished(std::optional<std::int32_t> status)
    {
        return Mark { MarkKind::command_finished, status, {}, false };
    }
    static Mark command_line(std::string text)
    {
        return Mark { MarkKind::command_line, std::nullopt, std::move(text), false };
    }
    static Mark cwd(std::string path) { return Mark { MarkKind::cwd, std::nullopt, std::move(path), false }; }
    static Mark alt_screen(bool on) { return Mark { MarkKind::alt_screen, std::nullopt, {}, on }; }

    bool operator==(const Mark&) const = default;
};

// A mark and where it ends: the index in the batch just after the sequence's last byte (the
// BEL, the backslash of ST, or the CSI final byte).
struct PositionedMark {
    Mark mark;
    std::size_t position = 0;

    bool operator==(const PositionedMark&) const = default;
};

// Receives the marks of one scan, in stream order.
class MarkSink {
public:
    virtual ~MarkSink() = default;
    virtual void on_mark(Mark mark, std::size_t position) = 0;
};

// Longest OSC payload read; a longer one yields nothing.
constexpr std::size_t max_osc_bytes = vt::max_osc_bytes;
// CSI parameters read; private-mode switches are a handful of digits.
constexpr std::size_t max_csi_bytes = 32;

// The marks in a stream of tokens: a sink of the tokenizer, with no state of its own, so that it
// can read the same pass as other sinks (the pump's mode tracker).
class MarkReader final : public vt::Sink {
public:
    static constexpr bool reads_plain_csi = false;

    explicit MarkReader(MarkSink& sink) : m_sink(sink) { }
    void csi(const vt::Csi& sequence, std::size_t end) override;
    void control_string(const vt::ControlString& string, std::size_t end) override;

private:
    MarkSink& m_sink;
};

// The tokenizer and the mark reader together, for a stream read for its marks alone. One per
// stream, fed every batch in order: a sequence split across batches yields its mark in the batch
// where it ends. Nothing fails: malformed, unknown, abandoned or oversized sequences yield nothing.
class MarkScanner {
public:
    using State = vt::State;

    // Reports each mark that ends in `batch` to `sink`, in order, with its position in `batch`.
    void scan(std::span<const std::uint8_t> batch, MarkSink& sink);
    // The same, collected.
    std::vector<PositionedMark> scan(std::span<const std::uint8_t> batch);

    State state() const { return m_tokenizer.state(); }

private:
    vt::Tokenizer m_tokenizer;
};

// Collects the marks of one pass.
struct MarkCollector final : MarkSink {
    std::vector<PositionedMark> marks;
    void on_mark(Mark mark, std::size_t position) override { marks.push_back({ std::move(mark), position }); }
};

// The mark of one complete OSC payload (the bytes between ESC ] and the terminator), or none.
std::optional<Mark> parse_osc(std::span<const std::uint8_t> payload);
// A, B, C or D with its fields, as found after "133;" or "633;".
std::optional<Mark> parse_prompt_mark(std::string_view text);
// OSC 633 value escapes: \\ and \xHH; any other backslash stays. Result is valid UTF-8.
std::string unescape(std::string_view bytes);
// %HH escapes of a URL path; any other byte stays. Result is valid UTF-8.
std::string percent_decode(std::string_view bytes);

} // namespace quorvane::marks
