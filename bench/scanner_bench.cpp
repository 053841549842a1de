// Throughput of what every byte a shell prints passes through: the marks scanner (next to a bare
// memchr pass over the same buffer, the floor it is measured against) and the plain text of a
// block's output. Inputs are built to look like real output: log lines, colourful ls/compiler
// output, and a prompt-heavy stream of short commands.
#include "core/store/database.h"
#include "core/store/sessions.h"
#include "session/blocks/recorder.h"
#include "session/marks/scanner.h"
#include "session/text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Every input is at least this long, which is what lets plain_text cut a fixed 2 MiB slice without
// checking the size.
constexpr std::size_t buffer_bytes = 8 * 1024 * 1024;

// Appends whole copies of the unit, so a line or escape sequence is not cut at the end and the
// result may pass buffer_bytes by less than one unit. The unit must not be empty, or the loop
// would not end.
std::string repeat_to_size(const std::string& unit)
{
    std::string out;
    // Room for the overshoot too, so the appends below do not reallocate.
    out.reserve(buffer_bytes + unit.size());
    while (out.size() < buffer_bytes)
        out += unit;
    return out;
}

// The static text is built on the first call and shared by the benchmarks that name it; they take
// it by reference, before their timed loops start.
const std::string& ascii_output()
{
    static const std::string text
        = repeat_to_size("2026-03-01T09:05:07.042Z INFO  worker[12] processed batch 4821 in 17 ms (queue depth 3)\r\n"
                         "  src/session/recorder.cpp:118: note: flushing 65536 bytes of pending output\r\n");
    return text;
}

// Colour sequences without any marks: 13 escapes in each repeated unit, so memchr stops often
// while the sink has nothing to count.
const std::string& colour_output()
{
    static const std::string text
        = repeat_to_size("\x1b[0m\x1b[01;34mdocs\x1b[0m  \x1b[01;32mbuild.sh\x1b[0m  \x1b[01;36mlink\x1b[0m  "
                         "\x1b[38;5;208mwarning:\x1b[0m \x1b[1munused variable\x1b[0m \x1b[31m'x'\x1b[0m\r\n");
    return text;
}

// Seven escape sequences per unit, each ended by a BEL, around very little text: one whole prompt,
// command, output and exit cycle.
const std::string& mark_dense_output()
{
    static const std::string text
        = repeat_to_size("\x1b]133;A\x07\x1b]633;P;Cwd=/home/me/src/quorvane\x07me@host:~/src/quorvane$ \x1b]133;B\x07"
                         "git status\x1b]633;E;git status\x07\x1b]133;C\x07On branch main\r\nnothing to commit\r\n"
                         "\x1b]133;D;0\x07\x1b]7;file://host/home/me/src/quorvane\x07");
    return text;
}

// A view only: the string must outlive the span.
std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// Counts marks so the scan cannot be optimised away.
struct CountingSink final : quorvane::marks::MarkSink {
    std::size_t marks = 0;
    void on_mark(quorvane::marks::Mark, std::size_t) override { ++marks; }
};

// The pump scans batches of up to 256 KiB.
constexpr std::size_t batch_bytes = 262'144;

// The scanner and sink are made once, outside the timed loop, so their state carries over from
// batch to batch and from one iteration to the next.
void scan(benchmark::State& state, const std::string& input)
{
    const auto bytes = bytes_of(input);
    quorvane::marks::MarkScanner scanner;
    CountingSink sink;
    for (auto _ : state) {
        // 8 MiB gives 32 full batches; what the last repeated unit added beyond that goes into a
        // shorter one, which the min keeps inside the buffer.
        for (std::size_t at = 0; at < bytes.size(); at += batch_bytes)
            scanner.scan(bytes.subspan(at, std::min(batch_bytes, bytes.size() - at)), sink);
        benchmark::DoNotOptimize(sink.marks);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void memchr_pass(benchmark::State& state, const std::string& input)
{
    for (auto _ : state) {
        std::size_t escapes = 0;
        const char* at = input.data();
        const char* const end = at + input.size();
        while (const void* found = std::memchr(at, 0x1B, static_cast<std::size_t>(end - at))) {
            ++escapes;
            // Steps past the escape just found, or memchr would return it again forever. After an
            // escape in the last byte the remaining length is 0 and the search ends.
            at = static_cast<const char*>(found) + 1;
        }
        benchmark::DoNotOptimize(escapes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void plain_text(benchmark::State& state, const std::string& input)
{
    // A block's full-text row is built from at most 2 MiB of its output.
    const auto bytes = bytes_of(input).first(2'097'152);
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvane::text::plain_text(bytes));
    // Counts the 2 MiB slice, not the whole input, as only the slice is converted.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Scanner, tracker and recorder together, as the pump drives them, into a real database file:
// each iteration is one command printing the whole buffer in 256 KiB batches.
void record(benchmark::State& state, const std::string& input)
{
    // A writable array, because mkdtemp replaces the X characters in place; afterwards it holds
    // the folder's real name.
    char pattern[] = "/tmp/qv-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    {
        auto opened = quorvane::store::database::open_app_database(folder);
        if (!opened) {
            state.SkipWithError(opened.error().display().c_str());
            return;
        }
        quorvane::store::sqlite::Connection connection = std::move(*opened);
        (void)quorvane::store::sessions::start_session(connection, "bench", "/bin/sh", "/tmp", true);
        // The callback refers to the connection, which is declared first and so destroyed after
        // the recorder. The cap of 50 MiB is well above the 8 MiB or so that one command prints
        // here.
        quorvane::blocks::BlockRecorder recorder(
            "bench", "/tmp", 50 * 1'048'576,
            [&](const std::function<void(quorvane::store::sqlite::Connection&)>& work) {
                // Runs the work at once on the calling thread, so the database writes fall inside
                // the measured time.
                work(connection);
                return true;
            },
            nullptr);
        quorvane::marks::MarkScanner scanner;
        quorvane::blocks::BlockTracker tracker;
        const auto bytes = bytes_of(input);
        // Prompt, command line and the C mark that starts the output; what is fed next belongs to
        // that command until the D mark reports exit code 0.
        const std::string start = "\x1b]133;A\x07$ \x1b]133;B\x07\x1b]633;E;cat log\x07\x1b]133;C\x07";
        const std::string end = "\x1b]133;D;0\x07";
        // The tracker gets each batch together with the marks found in that same batch. The event
        // list is new each time, since the recorder takes it over.
        const auto feed = [&](std::span<const std::uint8_t> batch) {
            std::vector<quorvane::blocks::TrackerEvent> events;
            tracker.feed_batch(batch, scanner.scan(batch), events);
            recorder.record(std::move(events));
        };
        for (auto _ : state) {
            feed(bytes_of(start));
            for (std::size_t at = 0; at < bytes.size(); at += batch_bytes)
                feed(bytes.subspan(at, std::min(batch_bytes, bytes.size() - at)));
            feed(bytes_of(end));
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    }
    // Runs after the inner scope has destroyed the recorder and the connection, so the files are
    // no longer in use by them.
    std::filesystem::remove_all(folder);
}

} // namespace

// Only inputs without 133 marks are recorded: those in mark_dense would break the single command
// of an iteration into many.
BENCHMARK_CAPTURE(record, ascii, ascii_output())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(record, colour, colour_output())->Unit(benchmark::kMillisecond);

// Each memchr_pass is registered next to the scan of the same input, so the report shows the floor
// and the scanner's rate on neighbouring rows.
BENCHMARK_CAPTURE(memchr_pass, ascii, ascii_output());
BENCHMARK_CAPTURE(scan, ascii, ascii_output());
BENCHMARK_CAPTURE(memchr_pass, colour, colour_output());
BENCHMARK_CAPTURE(scan, colour, colour_output());
BENCHMARK_CAPTURE(memchr_pass, mark_dense, mark_dense_output());
BENCHMARK_CAPTURE(scan, mark_dense, mark_dense_output());
BENCHMARK_CAPTURE(plain_text, ascii, ascii_output());
BENCHMARK_CAPTURE(plain_text, colour, colour_output());
BENCHMARK_CAPTURE(plain_text, mark_dense, mark_dense_output());

BENCHMARK_MAIN();
