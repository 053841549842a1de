/*
 * Checks what is kept of terminal output for a later replay: the newest bytes, the private modes
 * seen, the offset where the alternate screen began, and the exit message. The ring and mode tests
 * feed a RecentOutput directly through take_output and read its fields, without ReplayBuffer and
 * its lock. Feeding order matters, as the ring, tokenizer and offsets carry over from call to
 * call.
 */
#include "session/replay.h"

#include "session/tests/support/recording_channel.h"
#include "session/tests/test_bytes.h"

#include <gtest/gtest.h>

namespace quorvane::session {
namespace {

using test::as_bytes;

ReplayBuffer fresh_buffer(std::shared_ptr<session::testing::RecordingChannel> channel
    = std::make_shared<session::testing::RecordingChannel>())
{
    return ReplayBuffer(SessionChannels { channel, channel, channel }, 7);
}

TEST(ReplayBufferTest, FreshBuffer)
{
    auto channel = std::make_shared<session::testing::RecordingChannel>();
    ReplayBuffer buffer = fresh_buffer(channel);
    EXPECT_EQ(buffer.attach_generation.load(), 7u);
    auto state = buffer.lock();
    EXPECT_EQ(state->ring.size(), 0u);
    EXPECT_EQ(state->dropped, 0u);
    EXPECT_TRUE(state->modes.empty());
    EXPECT_FALSE(state->exit.ended);
    ASSERT_TRUE(state->channels);
    EXPECT_EQ(state->channels->on_block.get(), channel.get());
}

TEST(ReplayBufferTest, RingKeepsLastBytesWhateverTheBatchSizes)
{
    // An even divisor of the stream, a size that leaves a remainder, and one larger than the whole
    // ring: 3,145,728 bytes less the 1,048,576 dropped leaves 2,097,152, so the last size
    // overflows it in a single call.
    for (const std::size_t batch : { std::size_t(262'144), std::size_t(65'536 + 17), std::size_t(3'000'000) }) {
        SCOPED_TRACE(batch);
        RecentOutput state;
        std::string stream(3 * 1'048'576, '\0');
        // The period of 26 does not divide 1,048,576, so the kept part must begin with 'w'
        // (remainder 22) and a ring holding the wrong end fails the comparison.
        for (std::size_t i = 0; i < stream.size(); ++i)
            stream[i] = static_cast<char>('a' + i % 26);
        for (std::size_t at = 0; at < stream.size(); at += batch)
            state.take_output(as_bytes(std::string_view(stream).substr(at, batch)));
        EXPECT_EQ(state.dropped, 1'048'576u);
        const auto kept = state.ring.bytes();
        ASSERT_EQ(kept.size(), replay_ring_bytes);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), as_bytes(stream).begin() + 1'048'576));
    }
}

// Mode sequences fed whole and split at every byte end in the same state.
TEST(ReplayBufferTest, ModeParserWholeOrSplit)
{
    // TooLong has 60 + 5 = 65 bytes after the marker, one over max_csi_params, and is ignored
    // whole; AtLimit has 64 and counts. 70000 does not fit the 16-bit mode key.
    const struct {
        const char* name;
        std::string input;
        std::map<std::uint16_t, bool> modes;
        bool alt_screen;
    } cases[] = {
        { "AltOnOff", "a\x1b[?1049hvim\x1b[?1049l", { { 1049, false } }, false },
        { "TwoModes", "\x1b[?1;2004h", { { 1, true }, { 2004, true } }, false },
        { "Untracked", "\x1b[?12h", {}, false },
        { "Reset",
            "\x1b[?25l\x1b[?1049h\x1b"
            "c",
            {}, false },
        { "EmptyAndHugeSkipped", "\x1b[?;70000;1047h", { { 1047, true } }, true },
        { "LeadingZeroCounts", "\x1b[?01049h", { { 1049, true } }, true },
        { "NotPrivate", "\x1b[1049h\x1b[25l", {}, false },
        { "TooLong", "\x1b[?" + std::string(60, '0') + ";1049h", {}, false },
        { "AtLimit", "\x1b[?" + std::string(59, '0') + ";1049h", { { 1049, true } }, true },
        { "OtherFinal", "\x1b[?1049m\x1b[?25h", { { 25, true } }, false },
        { "EscRestarts", "\x1b[?10\x1b[?1049h", { { 1049, true } }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cuts at 0 and at the full size leave one feed empty, which covers the unsplit case.
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            SCOPED_TRACE(cut);
            RecentOutput state;
            state.take_output(as_bytes(std::string_view(c.input).substr(0, cut)));
            state.take_output(as_bytes(std::string_view(c.input).substr(cut)));
            EXPECT_EQ(state.modes, c.modes);
            EXPECT_EQ(state.alt_screen, c.alt_screen);
            EXPECT_EQ(state.tokenizer.state(), vt::State::ground);
        }
    }
}

TEST(ReplayBufferTest, AltStartIsFirstSwitchOn)
{
    RecentOutput state;
    state.take_output(as_bytes("0123\x1b[?1049h"));
    state.take_output(as_bytes("xx\x1b[?1049h"));
    EXPECT_EQ(state.alt_start, 4u);
    state.take_output(as_bytes("\x1b[?1049l\x1b[?47h"));
    // The switch off lets the start move again: 4 bytes of text, an 8-byte switch, "xx", then two
    // more 8-byte switches put the ESC of mode 47 at offset 30.
    EXPECT_EQ(state.alt_start, 4u + 8 + 2 + 8 + 8);
}

TEST(ReplayBufferTest, SendExit)
{
    session::testing::RecordingChannel channel;
    EXPECT_TRUE(send_exit(channel, 3));
    EXPECT_TRUE(send_exit(channel, std::nullopt));
    ASSERT_EQ(channel.json().size(), 2u);
    EXPECT_EQ(channel.json()[0].dump(), R"({"code":3})");
    // An unknown exit code is sent as an explicit null, so the key is present either way.
    EXPECT_EQ(channel.json()[1].dump(), R"({"code":null})");
    channel.go_away();
    EXPECT_FALSE(send_exit(channel, 0));
}

} // namespace
} // namespace quorvane::session
