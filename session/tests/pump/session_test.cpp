/*
 * Runs real shells through a SessionRegistry and checks what comes out on three sides: the page's
 * channels, the replay buffer and the block recorder. spawn() wires one session to all three, with
 * callbacks that fill a Recorded under its mutex. A test then waits for the exit message on the
 * page's exit channel, or for the replay buffer's own exit state when the page is detached, before
 * it judges what was recorded. Paced sessions need something that acknowledges their output, which
 * SlowPage does from a thread. The flow window, the recognition of terminal answers and the
 * replayed bytes are tested without a shell.
 */
#include "session/registry.h"

#include "session/tests/support/recording_channel.h"
#include "core/tests/support/wait.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

namespace quorvane::session {
namespace {

using testing::RecordingChannels;

// Filled by the session's callbacks while the test runs, so tests take the mutex before they read
// it. The callbacks share ownership, because they may still run after the test's Spawned is gone:
// tests declare the registry first, so it is destroyed last.
struct Recorded {
    std::mutex mutex;
    std::vector<blocks::TrackerEvent> events;
    std::vector<std::optional<std::uint32_t>> ended;
    // Raised only after `first_record` has returned, so it is still 0 while the first call is
    // held.
    std::size_t calls = 0;
    // The number of events already recorded when the row was ended. If it equals the final number,
    // nothing was recorded after the end.
    std::size_t events_when_ended = 0;
};

// What a test keeps of one session. SlowPage holds a reference to it, so it must outlive the
// SlowPage made for it.
struct Spawned {
    explicit Spawned(bool paced) : page(paced) { }
    RecordingChannels page;
    std::shared_ptr<ReplayBuffer> replay;
    std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
    SessionResult<SessionInfo> info;
};

// `paced` gives the session a page that acknowledges, held to `flow`; `first_record` runs at the
// start of the recorder's first call.
std::unique_ptr<Spawned> spawn(SessionRegistry& registry, std::string id, std::string shell,
    std::optional<std::vector<std::string>> args, bool paced = false, FlowLimits flow = {},
    std::function<void()> first_record = {})
{
    auto s = std::make_unique<Spawned>(paced);
    s->replay = std::make_shared<ReplayBuffer>(s->page.channels(), 0);
    SpawnOptions options;
    options.shell = std::move(shell);
    options.args = std::move(args);
    options.app_version = "0.1.0";
    // A fixed prompt gives an interactive shell a text that the tests can wait for.
    options.env = { { "PS1", "$ " } };
    PumpContext context;
    context.session_id = id;
    context.replay = s->replay;
    // The callbacks capture this pointer and not `s`, which belongs to the caller and may be
    // destroyed before the last callback.
    auto recorded = s->recorded;
    context.record_blocks = [recorded, first_record](std::vector<blocks::TrackerEvent> events) {
        // Runs before the mutex is taken: `first_record` may block for long, and a test must still
        // be able to read the record meanwhile.
        if (first_record && recorded->calls == 0)
            first_record();
        std::lock_guard lock(recorded->mutex);
        ++recorded->calls;
        recorded->events.insert(recorded->events.end(), events.begin(), events.end());
    };
    // Counts the events under the same lock that guards their recording, so the number is exact at
    // the moment the row is ended.
    context.end_session = [recorded](std::optional<std::uint32_t> code) {
        std::lock_guard lock(recorded->mutex);
        recorded->ended.push_back(code);
        recorded->events_when_ended = recorded->events.size();
    };
    context.flow = flow;
    // A refusal is stored and not asserted here, since some tests expect one; the others assert
    // `info` themselves.
    s->info = Session::spawn(registry, id, std::move(options), std::move(context));
    return s;
}

// Looks at the last message only, so an earlier one does not matter. The check for empty comes
// first because back() on an empty vector is undefined.
bool exit_is(testing::RecordingChannel& channel, const nlohmann::json& expected)
{
    return channel.wait_for(
        [&](const auto&, const std::vector<nlohmann::json>& json) { return !json.empty() && json.back() == expected; });
}

TEST(SessionPump, OutputThenExitAfterTheRowIsEnded)
{
    SessionRegistry registry;
    auto s = spawn(registry, "s1", "/bin/sh", std::vector<std::string> { "-c", "printf 'hello'; exit 3" });
    ASSERT_TRUE(s->info) << s->info.error().message();
    // A plain sh is none of the ShellKind values, so the session has a shell name but no
    // integration.
    EXPECT_EQ(s->info->shell_id, "sh");
    EXPECT_FALSE(s->info->shell_integration);
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 3 } }));
    EXPECT_NE(s->page.data->bytes().find("hello"), std::string::npos);
    {
        // There is no wait here on purpose: the exit message has arrived, so the row must have
        // been ended before it was sent.
        std::lock_guard lock(s->recorded->mutex);
        EXPECT_EQ(s->recorded->ended, (std::vector<std::optional<std::uint32_t>> { 3u }));
    }
    // An ended session stays registered until it is closed. That is why write and resize answer
    // "ended" here, while the second close below answers "not found".
    auto session = registry.find("s1");
    ASSERT_TRUE(session);
    EXPECT_TRUE((*session)->exited());
    const std::uint8_t x[] = { 'x' };
    EXPECT_EQ(registry.write("s1", x).error(), SessionError::ended("s1"));
    // The unusual size plays no part in the answer: that the session has ended is what gets
    // reported.
    EXPECT_EQ(registry.resize("s1", 0, 5000).error(), SessionError::ended("s1"));
    // The answer has two layers: an error for an unknown session, and inside a success an optional
    // that is true at the prompt, false while a job runs and empty once the shell has exited.
    auto at_prompt = registry.at_prompt("s1");
    ASSERT_TRUE(at_prompt);
    EXPECT_FALSE(at_prompt->has_value()) << "an exited shell is neither at its prompt nor busy";
    EXPECT_EQ(s->replay->lock()->exit, (ShellExit { true, 3u }));
    EXPECT_TRUE(registry.close("s1")) << "killing an ended shell succeeds";
    EXPECT_EQ(registry.close("s1").error(), SessionError::not_found("s1"));
}

// `stty -opost` turns off the terminal's output processing. With it on, each line feed would
// arrive as carriage return and line feed, 17 bytes a line instead of 16, and neither the sizes
// nor the text would match.
TEST(SessionPump, OneMebibyteArrivesInOrderInBoundedBatches)
{
    SessionRegistry registry;
    // Deterministic lines of 16 bytes: 65,536 of them are exactly 1 MiB.
    auto s = spawn(registry, "big", "/bin/sh",
        std::vector<std::string> {
            "-c", "stty -opost; i=0; while [ $i -lt 65536 ]; do printf '%015d\\n' $i; i=$((i+1)); done" });
    ASSERT_TRUE(s->info) << s->info.error().message();
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 0 } }));
    std::string expected;
    for (int i = 0; i < 65536; ++i)
        expected += fmt::format("{:015d}\n", i);
    auto bytes = s->page.data->bytes();
    ASSERT_EQ(bytes.size(), expected.size());
    // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both strings, a mebibyte
    // each.
    EXPECT_TRUE(bytes == expected);
    // The bound is a batch one byte short of `batch_bytes` that takes in one more full read.
    for (auto size : s->page.data->sizes())
        EXPECT_LE(size, batch_bytes + read_piece_bytes - 1);
    auto replay = s->replay->lock();
    // Nothing dropped means that the ring's default capacity holds at least this mebibyte.
    EXPECT_EQ(replay->dropped, 0u);
    EXPECT_EQ(replay->ring.size(), expected.size());
}

TEST(SessionPump, WhatWaitsForABusyRecorderComesInOrderInOneCallBeforeTheRowIsEnded)
{
    // The recorder's first call is held until the page has every byte, so the batches behind it
    // wait; they come joined, each block's output as one piece, and the row is ended after them.
    std::promise<void> release;
    // The hook is stored in a std::function, which needs a copyable callable. A lambda holding a
    // std::future is not copyable; one holding a shared_future is.
    auto released = release.get_future().share();
    SessionRegistry registry;
    // The marks of a shell with integration: A starts the prompt, B ends it, C starts a command's
    // output, and D with a status ends the command. The raw literal leaves the backslashes for the
    // shell's printf to turn into control characters.
    const std::string marks_start = R"(printf '\033]133;A\007\033]133;B\007\033]133;C\007'; )";
    auto s = spawn(registry, "busy", "/bin/sh",
        std::vector<std::string> { "-c",
            "stty -opost -echo; " + marks_start + "yes 'first block' | head -c 1048576; printf '\\033]133;D;0\\007'; "
                + marks_start + "yes 'second block' | head -c 1048576; printf '\\033]133;D;1\\007'" },
        false, {}, [released] { released.wait(); });
    ASSERT_TRUE(s->info) << s->info.error().message();
    // The page must get everything while the recorder is still held. The result is kept and
    // asserted only after the release: a failed ASSERT returns at once, and `release` is destroyed
    // after the registry, so the recorder would still be held while the session is torn down.
    const bool streamed = s->page.data->wait_for_text("\033]133;D;1\007");
    release.set_value();
    ASSERT_TRUE(streamed);
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 0 } }));

    std::lock_guard lock(s->recorded->mutex);
    // The order of events in short form, such as "S1 O1 F1:0 " for a block that started, had
    // output and finished with status 0.
    std::string kinds;
    std::map<std::uint64_t, std::string> output;
    std::size_t largest = 0;
    for (const auto& event : s->recorded->events) {
        if (const auto* started = std::get_if<blocks::Started>(&event))
            kinds += fmt::format("S{} ", started->seq);
        else if (const auto* finished = std::get_if<blocks::Finished>(&event))
            kinds += fmt::format("F{}:{} ", finished->seq, finished->exit_status.value_or(-1));
        else if (const auto* out = std::get_if<blocks::Output>(&event)) {
            // Consecutive output of one block is noted once, since how many pieces it comes in
            // depends on timing. Output of block 1 that came after block 2 had started would still
            // add a second "O1" and fail the comparison.
            if (!kinds.ends_with(fmt::format("O{} ", out->seq)))
                kinds += fmt::format("O{} ", out->seq);
            output[out->seq].append(out->bytes.begin(), out->bytes.end());
            largest = std::max(largest, out->bytes.size());
        }
    }
    EXPECT_EQ(kinds, "S1 O1 F1:0 S2 O2 F2:1 ");
    // Builds what `yes | head -c` prints, which is cut in the middle of a line. "first block" with
    // its line feed is 12 bytes, so 87,381 whole lines make 1,048,572 bytes and the last four are
    // "firs".
    const auto lines = [](const std::string& line) {
        std::string text;
        while (text.size() < 1'048'576)
            text += line + "\n";
        text.resize(1'048'576);
        return text;
    };
    // A block's output runs up to the end of the mark that ends it.
    EXPECT_TRUE(output[1] == lines("first block") + "\033]133;D;0\007");
    EXPECT_TRUE(output[2] == lines("second block") + "\033]133;D;1\007");
    EXPECT_GT(largest, batch_bytes + read_piece_bytes) << "the waiting batches' output is joined";
    EXPECT_EQ(s->recorded->events_when_ended, s->recorded->events.size());
}

TEST(SessionPump, NoPageAttachedKeepsOutputOnlyInTheRing)
{
    SessionRegistry registry;
    // The shell blocks in `read` until the test writes a line, which gives time to detach the page
    // before "later ok" is printed.
    auto s = spawn(registry, "quiet", "/bin/sh", std::vector<std::string> { "-c", "read x; printf 'later %s' \"$x\"" });
    ASSERT_TRUE(s->info);
    s->replay->lock()->channels.reset();
    std::string line = "ok\n";
    ASSERT_TRUE(registry.write("quiet", { reinterpret_cast<const std::uint8_t*>(line.data()), line.size() }));
    // The exit is not sent either; wait on the exited flag instead.
    auto session = *registry.find("quiet");
    ASSERT_TRUE(testing_support::wait_until([&] { return session->exited(); }));
    // The replay buffer keeps an exit state of its own, apart from the session's flag, so it is
    // waited for as well before the ring is read.
    testing_support::wait_until([&] { return s->replay->lock()->exit.ended; });
    auto replay = s->replay->lock();
    std::string ring(replay->ring.bytes().begin(), replay->ring.bytes().end());
    // Searched and not compared, because the ring can also hold the terminal's echo of the typed
    // line.
    EXPECT_NE(ring.find("later ok"), std::string::npos) << ring;
    EXPECT_TRUE(s->page.exit->json().empty());
}

// The page's side of flow control: acknowledges what has arrived, `step` bytes at a time with a
// pause between.
class SlowPage {
public:
    // The thread starts inside the initialiser list and reads `m_stop` at once. This works because
    // `m_stop` is declared before `m_thread` and so is initialised first; the two must keep that
    // order.
    SlowPage(Spawned& s, std::size_t step, std::chrono::microseconds pause)
        : m_thread([this, &s, step, pause] {
            std::size_t acked = 0;
            while (!m_stop.load()) {
                const std::size_t received = s.page.data->size();
                if (received > acked) {
                    // Never acknowledges more than has arrived. With a step of 8,192 and 20,000
                    // bytes waiting, three rounds acknowledge 8,192, 8,192 and 3,616.
                    const std::size_t n = std::min(step, received - acked);
                    // The 1 names the buffer's first page load; an acknowledgement for another
                    // load is ignored.
                    s.replay->acknowledge(1, n);
                    acked += n;
                }
                std::this_thread::sleep_for(pause);
            }
        })
    {
    }
    ~SlowPage()
    {
        // The flag has to be set before the join, or the loop would never end. Without the join,
        // destroying a running std::thread would terminate the program.
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// The letters of the blocks' recorded output (the end mark is part of it too).
std::size_t recorded_letters(Recorded& recorded)
{
    // Counting the letter is exact because the marks contain no "a", so a mark within the output
    // adds nothing.
    std::lock_guard lock(recorded.mutex);
    std::size_t n = 0;
    for (const auto& event : recorded.events)
        if (auto* output = std::get_if<blocks::Output>(&event))
            n += static_cast<std::size_t>(std::count(output->bytes.begin(), output->bytes.end(), 'a'));
    return n;
}

// A block that finished without a status does not match, since an empty optional is unequal to
// every int.
bool finished_with(Recorded& recorded, int exit)
{
    std::lock_guard lock(recorded.mutex);
    return std::any_of(recorded.events.begin(), recorded.events.end(), [&](const auto& event) {
        auto* finished = std::get_if<blocks::Finished>(&event);
        return finished && finished->exit_status == exit;
    });
}

// A command block of `bytes` letters between the marks of a shell with integration: its output
// is the letters and the marks' 18 bytes.
constexpr std::size_t mark_bytes = 18;
// The start mark is 8 bytes and the end mark with its status is 10, which makes `mark_bytes` 18.
// The output has no line feed, so the terminal's output processing does not change its length and
// no stty is needed.
std::vector<std::string> block_of(std::size_t bytes)
{
    return { "-c",
        fmt::format(
            "printf '\\033]133;C\\007'; head -c {} /dev/zero | tr '\\0' a; printf '\\033]133;D;0\\007'", bytes) };
}

TEST(SessionFlow, APacedPageHoldsTheShellAndStillGetsEveryByte)
{
    SessionRegistry registry;
    // The shell is held above the first number and goes on once the page owes no more than the
    // second; the third is how long a stalled page is waited for.
    const FlowLimits flow { 262'144, 131'072, std::chrono::seconds(20) };
    // Eight windows' worth: the shell is held and let go again and again. Each window waits for
    // the shell to be scheduled, which on a loaded machine takes far longer than the bytes do.
    const std::size_t total = 2 * 1'048'576;
    auto s = spawn(registry, "paced", "/bin/sh", block_of(total), true, flow);
    ASSERT_TRUE(s->info) << s->info.error().message();
    // Slower than the shell writes, so the page falls behind and the window holds the shell.
    SlowPage page(*s, 8'192, std::chrono::milliseconds(5));
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 0 } }));
    const std::string bytes = s->page.data->bytes();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'a'), static_cast<std::ptrdiff_t>(total));
    // Never further ahead of the page than the high mark and the read that crossed it, counted
    // at every read, where the reader counts what the page owes.
    EXPECT_LE(s->replay->lock()->most_unacked, flow.high + read_piece_bytes);
    EXPECT_EQ(recorded_letters(*s->recorded), total);
    EXPECT_TRUE(finished_with(*s->recorded, 0));
}

TEST(SessionFlow, AStalledPageIsDetachedWhileOtherSessionsStreamAndRecord)
{
    SessionRegistry registry;
    // Nothing acknowledges for the "stalled" session, so its reader stops near 256 KiB and after
    // half a second the page is given up. The "other" session has the same limits but gets a
    // SlowPage, which shows that one page's stall does not hold another session.
    const FlowLimits flow { 262'144, 131'072, std::chrono::milliseconds(500) };
    const std::size_t total = 2 * 1'048'576;
    auto stalled = spawn(registry, "stalled", "/bin/sh", block_of(total), true, flow);
    auto other = spawn(registry, "other", "/bin/sh", block_of(total), true, flow);
    ASSERT_TRUE(stalled->info && other->info);
    SlowPage page(*other, 1'048'576, std::chrono::microseconds(200));
    // The other session streams to its end while the stalled one waits for its page.
    ASSERT_TRUE(exit_is(*other->page.exit, { { "code", 0 } }));
    EXPECT_EQ(recorded_letters(*other->recorded), total);
    EXPECT_TRUE(finished_with(*other->recorded, 0));

    // A detached page gets no exit message, so the end is polled in the replay buffer, with a
    // deadline in case the shell stays held.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stalled->replay->lock()->exit.ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        auto replay = stalled->replay->lock();
        ASSERT_TRUE(replay->exit.ended) << "the stalled page must not hold its shell for ever";
        EXPECT_FALSE(replay->channels) << "detached as after a page load";
        // The offset counts the whole stream, including what the page never got: 2,097,152 letters
        // and 18 bytes of marks, 2,097,170 in all.
        EXPECT_EQ(replay->stream_offset(), total + mark_bytes);
    }
    EXPECT_LT(stalled->page.data->bytes().size(), total) << "nothing more went to the stalled page";
    EXPECT_TRUE(stalled->page.exit->json().empty());
    // Recording saw every byte all along.
    EXPECT_EQ(recorded_letters(*stalled->recorded), total);
    EXPECT_TRUE(finished_with(*stalled->recorded, 0));
}

TEST(ReplayBufferFlow, OnlyThePacedPageOfTheRightLoadCountsAndAcknowledges)
{
    auto paced = std::make_shared<testing::RecordingChannel>(true);
    ReplayBuffer buffer(SessionChannels { paced, paced, paced }, 0);
    const FlowLimits flow { 1'000, 500, std::chrono::seconds(1) };
    // 300 is below the high mark of 1,000, so the call returns at once. This test has one thread:
    // a call that waited here would have nobody to acknowledge for it.
    buffer.pace_reader(300, flow);
    EXPECT_EQ(buffer.lock()->unacked, 300u);
    buffer.acknowledge(2, 100);
    EXPECT_EQ(buffer.lock()->unacked, 300u) << "another page load's acknowledgement";
    buffer.acknowledge(1, 100);
    EXPECT_EQ(buffer.lock()->unacked, 200u);
    // Only 200 are owed at this point. The count is unsigned, so subtracting 5,000 without a limit
    // would wrap round to a huge debt.
    buffer.acknowledge(1, 5'000);
    EXPECT_EQ(buffer.lock()->unacked, 0u) << "never below nothing owed";
    buffer.lock()->attach(SessionChannels { paced, paced, paced }, 700);
    EXPECT_EQ(buffer.lock()->unacked, 700u) << "a re-attached page owes its replay";
    buffer.lock()->attach(std::nullopt, 700);
    // 5,000 is well above the high mark, so with a paced page attached this call would wait.
    buffer.pace_reader(5'000, flow);
    EXPECT_EQ(buffer.lock()->unacked, 0u) << "no page: nothing counted, nothing waited for";
    auto plain = std::make_shared<testing::RecordingChannel>();
    buffer.lock()->attach(SessionChannels { plain, plain, plain }, 700);
    // The 700 bytes given to attach are not counted either, as this channel was made without
    // acknowledgement.
    buffer.pace_reader(5'000, flow);
    EXPECT_EQ(buffer.lock()->unacked, 0u) << "a page that does not acknowledge is not paced";
}

TEST(FlowWindow, IsTwoFramesOfThePagesPaceWhileTypedIntoAndReachesFurtherForAFastPage)
{
    const FlowLimits defaults;
    const FlowLimits small { 1'000, 500, std::chrono::seconds(1) };
    // 2 MiB and three quarters of it, the window that the default limits give when neither typing
    // nor a fast page changes it.
    const FlowWindow ceiling { 2'097'152, 1'572'864 };
    struct Case {
        const char* what;
        const FlowLimits& limits;
        // An empty value means that the page has told no pace, 0.0 that it measured none. Both
        // give the ceiling while typing.
        std::optional<double> rate;
        bool typing;
        FlowWindow window;
        bool skipping = false;
    };
    // Two frames are 33.333 ms: at 10 MB/s that is 333,330 bytes, and the reader goes on at three
    // quarters, 249,997. At 1 MB/s it would be 33,333, so the floor of 65,536 applies; at 100 MB/s
    // 3,333,300, so the ceiling does. With nobody typing, 50 ms at 100 MB/s is 5,000,000, above
    // the ceiling and therefore used, while at 10 MB/s it is 500,000 and the ceiling stays. Typing
    // takes precedence over skipping.
    const Case cases[] {
        { "typing, pace not known yet", defaults, std::nullopt, true, ceiling },
        { "typing, no pace measured", defaults, 0.0, true, ceiling },
        { "typing at 10 MB/s: two frames of it", defaults, 10e6, true, { 333'330, 249'997 } },
        { "typing at 1 MB/s: the floor", defaults, 1e6, true, { 65'536, 49'152 } },
        { "typing at 100 MB/s: the ceiling", defaults, 100e6, true, ceiling },
        { "typing: a floor above the ceiling gives way to it", small, 1.0, true, { 1'000, 500 } },
        { "nobody typing at 10 MB/s", defaults, 10e6, false, ceiling },
        { "nobody typing at 1 MB/s", defaults, 1e6, false, ceiling },
        { "nobody typing, pace not known", defaults, std::nullopt, false, ceiling },
        { "nobody typing at 100 MB/s, most of it skipped: 50 ms of it", defaults, 100e6, false,
            { 5'000'000, 3'750'000 } },
        { "nobody typing at 1 GB/s: 8 MiB at most", defaults, 1e9, false, { 8'388'608, 6'291'456 } },
        { "nobody typing, skipping at 1 MB/s: 8 MiB", defaults, 1e6, false, { 8'388'608, 6'291'456 }, true },
        { "typing while skipping: two frames of its pace", defaults, 10e6, true, { 333'330, 249'997 }, true },
        { "skipping, pace not known", defaults, std::nullopt, false, ceiling, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(flow_window(c.limits, c.rate, c.typing, c.skipping), c.window) << c.what;
}

TEST(FlowWindow, TheTerminalsOwnAnswersAreNoKeys)
{
    struct Case {
        std::string_view bytes;
        bool answer;
    };
    // Programs ask the terminal for its cursor position, colours or modes, and the answers come in
    // as input just as keys do. The input counts as an answer only if all of it is complete
    // answers: two in a row do, but one followed by typed text, one cut short, or nothing at all
    // does not.
    const Case cases[] {
        { "\x1b[24;1R", true },
        { "\x1b[?62;22c\x1b[>0;276;0c", true },
        { "\x1b[0n", true },
        { "\x1b[?2004;1$y", true },
        { "\x1b[8;33;115t", true },
        { "\x1b]11;rgb:0000/0000/0000\x1b\\", true },
        { "\x1b]10;rgb:ffff/ffff/ffff\x07", true },
        { "\x1bP1$r0m\x1b\\", true },
        { "\x1b[I", true },
        { "a", false },
        { "\r", false },
        { "\x1b", false },
        { "\x1b[A", false },
        { "\x1b[3~", false },
        { "\x1bOP", false },
        { "\x1b[24;1Rls\r", false },
        { "\x1b]11;rgb:0000", false },
        { "\x1b[24;1", false },
        { "", false },
    };
    for (const auto& c : cases) {
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        // PrintToString escapes the control characters, so that a failure message does not send
        // them to the terminal running the test.
        EXPECT_EQ(terminal_answer(bytes), c.answer) << ::testing::PrintToString(std::string(c.bytes));
    }
}

TEST(ReplayBufferFlow, TheReaderWaitsAtThePacedWindowWhileKeysComeDuringAStream)
{
    using namespace std::chrono_literals;
    auto paced = std::make_shared<testing::RecordingChannel>(true);
    ReplayBuffer buffer(SessionChannels { paced, paced, paced }, 0);
    const FlowLimits flow;
    const auto now = std::chrono::steady_clock::now();
    // A page that parses 1 MB/s; a key at rest (nothing owed) does not shrink the window.
    buffer.acknowledge(1, 0, 1e6);
    buffer.typed(now);
    // 70,000 is more than the 65,536 allowed while typing at this pace. If the key at rest had
    // counted, this call would wait, and the test's only thread with it.
    buffer.pace_reader(70'000, flow);
    EXPECT_EQ(buffer.lock()->unacked, 70'000u) << "nobody typing during a stream: the ceiling";
    // A key long ago is no typing.
    buffer.typed(now - 2s);
    buffer.pace_reader(1, flow);
    // A key while 70,001 bytes are owed: 64 KiB may be owed now, and the reader goes on at 48 KiB.
    buffer.typed(std::chrono::steady_clock::now());
    // Needs a thread of its own because it is meant to block: the new byte makes 70,002 owed,
    // above the 65,536 that now apply.
    auto reader = std::async(std::launch::async, [&] { buffer.pace_reader(1, flow); });
    EXPECT_EQ(reader.wait_for(200ms), std::future_status::timeout);
    buffer.acknowledge(1, 10'000);
    EXPECT_EQ(reader.wait_for(200ms), std::future_status::timeout) << "60,002 still owed";
    // 60,002 was below the high mark but not yet down to the low one of 49,152, so the reader
    // stayed held. These 20,000 leave 40,002 and let it go.
    buffer.acknowledge(1, 20'000);
    EXPECT_EQ(reader.wait_for(1min), std::future_status::ready);
    EXPECT_EQ(buffer.lock()->unacked, 40'002u);
    // A new page has said neither its pace nor seen a key: the reader runs ahead to the ceiling.
    buffer.lock()->attach(SessionChannels { paced, paced, paced });
    // Attaching without a replay length clears the old debt, so exactly this million is owed
    // afterwards. It is under the 2 MiB ceiling and the call returns without an acknowledgement.
    auto fresh = std::async(std::launch::async, [&] { buffer.pace_reader(1'000'000, flow); });
    EXPECT_EQ(fresh.wait_for(1min), std::future_status::ready);
    EXPECT_EQ(buffer.lock()->unacked, 1'000'000u);
}

TEST(SessionPump, AtPromptFollowsTheForegroundJob)
{
    SessionRegistry registry;
    auto s = spawn(registry, "jobs", "/bin/bash", std::vector<std::string> { "--norc", "--noprofile", "-i" });
    ASSERT_TRUE(s->info);
    // Polled, because the foreground job changes some time after the command is written. The
    // comparison covers both layers: the call must succeed and its optional must hold the expected
    // value.
    auto wait_at_prompt = [&](std::optional<bool> expected) {
        return testing_support::wait_until([&] {
            auto now = registry.at_prompt("jobs");
            return now && *now == expected;
        });
    };
    ASSERT_TRUE(s->page.data->wait_for_text("$ "));
    EXPECT_TRUE(wait_at_prompt(true));
    std::string command = "sleep 30\n";
    ASSERT_TRUE(registry.write("jobs", { reinterpret_cast<const std::uint8_t*>(command.data()), command.size() }));
    EXPECT_TRUE(wait_at_prompt(false));
    ASSERT_TRUE(registry.close("jobs"));
    // A shell ended by close reports code 1, and the page still gets that message although the
    // name is already gone from the registry.
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 1 } }));
    EXPECT_EQ(registry.at_prompt("jobs").error(), SessionError::not_found("jobs"));
}

TEST(SessionPump, AProgramThatIgnoresTheHangUpIsKilled)
{
    SessionRegistry registry;
    // An ignored signal stays ignored across exec, so the sleep that replaces the shell ignores
    // the hang-up too. "deaf" is printed after the trap is set, which tells the test that it may
    // close.
    auto s = spawn(
        registry, "deaf", "/bin/sh", std::vector<std::string> { "-c", "trap '' HUP; echo deaf; exec sleep 1000" });
    ASSERT_TRUE(s->info);
    ASSERT_TRUE(s->page.data->wait_for_text("deaf"));
    ASSERT_TRUE(registry.close("deaf"));
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 1 } })) << "the session ends once the grace is over";
    std::lock_guard lock(s->recorded->mutex);
    EXPECT_EQ(s->recorded->ended, (std::vector<std::optional<std::uint32_t>> { 1u }));
}

TEST(SessionSpawn, RefusalsLeaveNothingRegistered)
{
    SessionRegistry registry;
    EXPECT_EQ(
        spawn(registry, "  ", "/bin/sh", std::nullopt)->info.error(), SessionError::invalid("session id is empty"));
    EXPECT_EQ(spawn(registry, "a", " \t", std::nullopt)->info.error(), SessionError::invalid("shell is empty"));
    // The leading space is not trimmed away. The path is not blank, so it passes that check, and
    // then starting a program of that name fails, with an error of kind `spawn` and not `invalid`.
    auto missing = spawn(registry, "b", " /bin/sh", std::nullopt);
    ASSERT_FALSE(missing->info);
    EXPECT_EQ(missing->info.error().kind, SessionErrorKind::spawn);
    EXPECT_EQ(registry.size(), 0u);

    for (std::size_t i = 0; i < max_sessions; ++i)
        ASSERT_TRUE(registry.reserve(fmt::format("r{}", i)));
    EXPECT_EQ(
        spawn(registry, "extra", "/bin/sh", std::nullopt)->info.error(), SessionError::invalid("at most 128 sessions"));
    // Frees one place, so that the refusal that follows can only be about the name being taken and
    // not about the limit.
    registry.release("r0");
    EXPECT_EQ(spawn(registry, "r1", "/bin/sh", std::nullopt)->info.error(),
        SessionError::invalid("session r1 already exists"));
    // 127 names are left: the refused spawn neither took the free place nor removed the "r1" that
    // was there before.
    EXPECT_EQ(registry.size(), max_sessions - 1);
}

TEST(ReplayBytes, CutsAtTheAlternateScreenAndRestoresModes)
{
    struct Case {
        const char* label;
        std::uint64_t cap;
        std::string output;
        std::string replay;
    };
    // With a capacity of 8 the ring keeps "nd\nthird", and the part of a line before the first
    // line feed is left out, which gives "third". A capacity of 4 keeps "efgh", which has no line
    // feed, so nothing is sent. Modes that differ from their defaults are added after the output,
    // even when the output already sets them; that is why the cursor and paste sequences appear
    // twice.
    const std::vector<Case> cases = {
        { "fresh session replays everything", 1024, "one\ntwo", "one\ntwo" },
        { "dropped output starts after the first line feed", 8, "first\nsecond\nthird", "third" },
        { "no line feed in what is kept", 4, "abcdefgh", "" },
        { "alternate screen: output before it, reset, modes", 1024, "before\x1b[?1049hscreen",
            std::string("before\x1b[0m\x1b[?1049h") },
        { "hidden cursor and bracketed paste", 1024, "x\x1b[?25l\x1b[?2004h",
            "x\x1b[?25l\x1b[?2004h\x1b[?25l\x1b[?2004h" },
        { "modes back at their defaults are not sent", 1024, "\x1b[?25h\x1b[?1l", "\x1b[?25h\x1b[?1l" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // No page is attached; the last argument is the ring's capacity in bytes.
        ReplayBuffer buffer(std::nullopt, 0, c.cap);
        auto state = buffer.lock();
        state->take_output({ reinterpret_cast<const std::uint8_t*>(c.output.data()), c.output.size() });
        auto bytes = replay_bytes(*state);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.replay);
    }
}

} // namespace
} // namespace quorvane::session
