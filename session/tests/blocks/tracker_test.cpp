/*
 * Replays terminal output through the mark scanner and the block tracker and compares the events
 * with a table of expected ones. track() scans a batch first and then feeds it with its marks,
 * keeping scanner and tracker across both batches. The parameterized test repeats this for each
 * cut position and both ways of passing a batch. The echo limit is tested on the tracker alone,
 * without a scanner.
 */
#include "session/blocks/tracker.h"

#include "session/tests/test_bytes.h"

#include <gtest/gtest.h>

namespace quorvane::blocks {
namespace {

using test::as_bytes;

std::string osc(std::string_view payload)
{
    return "\x1b]" + std::string(payload) + "\x07";
}

std::vector<std::uint8_t> bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

// Scans and tracks the input as two batches cut at `cut`, each lent or (`taken`) handed over as
// the pump does; Output events of one block are merged across batches so the result does not
// depend on the cut.
std::vector<TrackerEvent> track(std::string_view input, std::size_t cut, bool end = false, bool taken = false)
{
    // Both live outside the loop because a mark split by the cut can only be completed from state
    // kept since the first batch.
    marks::MarkScanner scanner;
    BlockTracker tracker;
    std::vector<TrackerEvent> all;
    for (const auto part : { input.substr(0, cut), input.substr(cut) }) {
        std::vector<TrackerEvent> events;
        const auto marks = scanner.scan(as_bytes(part));
        if (taken)
            tracker.feed_batch(bytes(part), marks, events);
        else
            tracker.feed_batch(as_bytes(part), marks, events);
        for (auto& event : events) {
            auto* output = std::get_if<Output>(&event);
            auto* last = all.empty() ? nullptr : std::get_if<Output>(&all.back());
            // Only neighbouring Output events with the same seq are joined. An event between them,
            // such as the CwdChanged in CwdOncePerChange, keeps them apart, and the expected lists
            // rely on that.
            if (output && last && last->seq == output->seq)
                last->bytes.insert(last->bytes.end(), output->bytes.begin(), output->bytes.end());
            else
                all.push_back(std::move(event));
        }
    }
    if (end)
        tracker.end_of_output(all);
    return all;
}

struct TrackerCase {
    const char* name;
    std::string input;
    std::vector<TrackerEvent> events;
    bool end_of_output = false;
};

void PrintTo(const TrackerCase& c, std::ostream* os)
{
    *os << c.name;
}

// These are the OSC 133 marks for prompt start, command start and command executed; D() below
// builds the finished mark with its exit status.
const std::string A = osc("133;A");
const std::string B = osc("133;B");
const std::string C = osc("133;C");
std::string D(std::string_view status = "0")
{
    return osc("133;D;" + std::string(status));
}

// Output runs from just after the executed mark up to and including the mark that ends the block,
// so "a b\r\n" is expected with D() appended. The command comes from 633;E when the shell sent
// one, even an empty one. Otherwise it is the echo between B and C without escapes and outer
// blanks, so "  echo\x1b[1m hi \x1b[0m\r\n" becomes "echo hi"; an echo with nothing left gives
// CommandSource::unknown.
std::vector<TrackerCase> tracker_cases()
{
    // A new prompt while a command runs finishes that block as interrupted, whereas a new command
    // start leads to the next Started with no Finished for the old block. On the alternate screen,
    // the sequence that enters it is kept, but the drawing and the leaving sequence are dropped:
    // "pre", enter, "drawn", leave, "post" is stored as "pre", enter, "post", and the block
    // finishes as interactive.
    return {
        { "ShellAnnouncedCommand", A + "$ " + B + "ls" + osc("633;E;ls") + C + "a b\r\n" + D(),
            { Started { "ls", std::nullopt, 1, CommandSource::shell }, Output { bytes("a b\r\n" + D()), 1 },
                Finished { 0, 1, false, false } } },
        { "CommandFromEcho", A + "$ " + B + "  echo\x1b[1m hi \x1b[0m\r\n" + C + "hi\r\n" + D("1"),
            { Started { "echo hi", std::nullopt, 1, CommandSource::screen }, Output { bytes("hi\r\n" + D("1")), 1 },
                Finished { 1, 1, false, false } } },
        { "EchoOnlyEscapesIsUnknown", A + B + "\x1b[K  \r" + C + D(),
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes(D()), 1 },
                Finished { 0, 1, false, false } } },
        { "EmptyShellCommandStaysShell", A + B + "typed" + osc("633;E") + C + D(),
            { Started { "", std::nullopt, 1, CommandSource::shell }, Output { bytes(D()), 1 },
                Finished { 0, 1, false, false } } },
        { "SecondExecutedIgnored", A + B + C + "x" + C + "y" + D(),
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes("x" + C + "y" + D()), 1 },
                Finished { 0, 1, false, false } } },
        { "FinishedWithoutStatusIsInterrupted", A + B + C + osc("133;D"),
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes(osc("133;D")), 1 },
                Finished { std::nullopt, 1, true, false } } },
        { "PromptWhileRunningInterrupts", A + B + C + "out" + A + B + C + D("2"),
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes("out" + A), 1 },
                Finished { std::nullopt, 1, true, false }, Started { "", std::nullopt, 2, CommandSource::unknown },
                Output { bytes(D("2")), 2 }, Finished { 2, 2, false, false } } },
        { "PromptClearsPendingCommandLine", osc("633;E;stale") + A + B + "new" + C + D(),
            { Started { "new", std::nullopt, 1, CommandSource::screen }, Output { bytes(D()), 1 },
                Finished { 0, 1, false, false } } },
        { "CommandStartWhileRunningRecapturesEcho", A + B + C + "out" + B + "again" + C + D(),
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes("out" + B), 1 },
                Started { "again", std::nullopt, 2, CommandSource::screen }, Output { bytes(D()), 2 },
                Finished { 0, 2, false, false } } },
        { "CwdOncePerChange",
            osc("7;file://h/tmp/a") + A + osc("633;P;Cwd=/tmp/a") + B + C + osc("1337;CurrentDir=/srv") + D(),
            { CwdChanged { "/tmp/a" }, Started { "", "/tmp/a", 1, CommandSource::unknown },
                Output { bytes(osc("1337;CurrentDir=/srv")), 1 }, CwdChanged { "/srv" }, Output { bytes(D()), 1 },
                Finished { 0, 1, false, false } } },
        { "AltScreenNotStoredAndInteractive",
            A + B + "vim" + C + "pre" + "\x1b[?1049h" + "drawn" + "\x1b[?1049l" + "post" + D(),
            { Started { "vim", std::nullopt, 1, CommandSource::screen },
                Output { bytes("pre\x1b[?1049hpost" + D()), 1 }, Finished { 0, 1, false, true } } },
        { "AltScreenBeforeStart", "\x1b[?1049h" + A + B + C + "x" + "\x1b[?1049l" + "y" + D() + A + B + C + D(),
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes("y" + D()), 1 },
                Finished { 0, 1, false, true }, Started { "", std::nullopt, 2, CommandSource::unknown },
                Output { bytes(D()), 2 }, Finished { 0, 2, false, false } } },
        { "ExecutedWithoutPrompt", C + "x" + D("5"),
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes("x" + D("5")), 1 },
                Finished { 5, 1, false, false } } },
        { "NoIntegrationNoEvents", "$ ls\r\na b\r\n", {} },
        { "EndOfOutputInterrupts", A + B + C + "partial",
            { Started { "", std::nullopt, 1, CommandSource::unknown }, Output { bytes("partial"), 1 },
                Finished { std::nullopt, 1, true, false } },
            true },
    };
}

class Tracker : public testing::TestWithParam<TrackerCase> { };

// Cuts 0 and size() leave one batch empty and so cover the whole input. ExecutedWithoutPrompt has
// 8 + 1 + 10 = 19 bytes, which makes 20 cuts and 40 runs; cuts 1 to 7 fall inside its first mark.
TEST_P(Tracker, SameEventsWholeOrSplitAtAnyByte)
{
    const auto& c = GetParam();
    for (const bool taken : { false, true }) {
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << (taken ? ", batches taken" : ""));
            EXPECT_EQ(track(c.input, cut, c.end_of_output, taken), c.events);
        }
    }
}

// The case name becomes part of the test name, so a new case needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tracker, testing::ValuesIn(tracker_cases()), [](const auto& info) { return std::string(info.param.name); });

TEST(TrackerLimits, EchoIsBounded)
{
    BlockTracker tracker;
    std::vector<TrackerEvent> events;
    tracker.apply_mark(marks::Mark::command_start(), events);
    const std::string typed(max_echo_bytes + 100, 'x');
    tracker.feed_output(as_bytes(typed), events);
    // The echo is already full here, so these bytes must be dropped too: the limit holds over
    // several calls, not just within one.
    tracker.feed_output(as_bytes("more"), events);
    tracker.apply_mark(marks::Mark::command_executed(), events);
    // Echo fed before the executed mark yields no Output, which leaves Started as the single
    // event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<Started>(events[0]).command, std::string(max_echo_bytes, 'x'));
}

} // namespace
} // namespace quorvane::blocks
