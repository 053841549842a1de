#include "session/registry.h"

#include "session/tests/support/recording_channel.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace quorvane::session {
namespace {

using testing::RecordingChannels;

struct Recorded {
    std::mutex mutex;
    std::vector<blocks::TrackerEvent> events;
    std::vector<std::optional<std::uint32_t>> ended;
};

struct Spawned {
    RecordingChannels page;
    std::shared_ptr<ReplayBuffer> replay;
    std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
    SessionResult<SessionInfo> info;
};

std::unique_ptr<Spawned> spawn(SessionRegistry& registry, std::string id, std::string shell,
    std::optional<std::vector<std::string>> args)
{
    auto s = std::make_unique<Spawned>();
    s->replay = std::make_shared<ReplayBuffer>(s->page.channels(), 0);
    SpawnOptions options;
    options.shell = std::move(shell);
    options.args = std::move(args);
    options.app_version = "0.1.0";
    options.env = { { "PS1", "$ " } };
    PumpContext context;
    context.session_id = id;
    context.replay = s->replay;
    auto recorded = s->recorded;
    context.record_blocks = [recorded](std::vector<blocks::TrackerEvent> events) {
        std::lock_guard lock(recorded->mutex);
        recorded->events.insert(recorded->events.end(), events.begin(), events.end());
    };
    context.end_session = [recorded](std::optional<std::uint32_t> code) {
        std::lock_guard lock(recorded->mutex);
        recorded->ended.push_back(code);
    };
    s->info = Session::spawn(registry, id, std::move(options), std::move(context));
    return s;
}

bool exit_is(testing::RecordingChannel& channel, const nlohmann::json& expected)
{
    return channel.wait_for([&](const auto&, const std::vector<nlohmann::json>& json) {
        return !json.empty() && json.back() == expected;
    });
}

TEST(SessionPump, OutputThenExitAfterTheRowIsEnded)
{
    SessionRegistry registry;
    auto s = spawn(registry, "s1", "/bin/sh", std::vector<std::string> { "-c", "printf 'hello'; exit 3" });
    ASSERT_TRUE(s->info) << s->info.error().message();
    EXPECT_EQ(s->info->shell_id, "sh");
    EXPECT_FALSE(s->info->shell_integration);
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 3 } }));
    EXPECT_NE(s->page.data->bytes().find("hello"), std::string::npos);
    {
        std::lock_guard lock(s->recorded->mutex);
        EXPECT_EQ(s->recorded->ended, (std::vector<std::optional<std::uint32_t>> { 3u }));
    }
    auto session = registry.find("s1");
    ASSERT_TRUE(session);
    EXPECT_TRUE((*session)->exited());
    const std::uint8_t x[] = { 'x' };
    EXPECT_EQ(registry.write("s1", x).error(), SessionError::ended("s1"));
    EXPECT_EQ(registry.resize("s1", 0, 5000).error(), SessionError::ended("s1"));
    auto at_prompt = registry.at_prompt("s1");
    ASSERT_TRUE(at_prompt);
    EXPECT_FALSE(at_prompt->has_value()) << "an exited shell is neither at its prompt nor busy";
    EXPECT_EQ(s->replay->lock()->exit, (ShellExit { true, 3u }));
    EXPECT_TRUE(registry.close("s1")) << "killing an ended shell succeeds";
    EXPECT_EQ(registry.close("s1").error(), SessionError::not_found("s1"));
}

TEST(SessionPump, OneMebibyteArrivesInOrderInBoundedBatches)
{
    SessionRegistry registry;
    // Deterministic lines of 16 bytes: 65,536 of them are exactly 1 MiB.
    auto s = spawn(registry, "big", "/bin/sh",
        std::vector<std::string> { "-c", "stty -opost; i=0; while [ $i -lt 65536 ]; do printf '%015d\\n' $i; i=$((i+1)); done" });
    ASSERT_TRUE(s->info) << s->info.error().message();
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 0 } }));
    std::string expected;
    for (int i = 0; i < 65536; ++i)
        expected += fmt::format("{:015d}\n", i);
    auto bytes = s->page.data->bytes();
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
    for (auto size : s->page.data->sizes())
        EXPECT_LE(size, batch_bytes + read_piece_bytes - 1);
    auto replay = s->replay->lock();
    EXPECT_EQ(replay->dropped, 0u);
    EXPECT_EQ(replay->ring.size(), expected.size());
}

TEST(SessionPump, NoPageAttachedKeepsOutputOnlyInTheRing)
{
    SessionRegistry registry;
    auto s = spawn(registry, "quiet", "/bin/sh", std::vector<std::string> { "-c", "read x; printf 'later %s' \"$x\"" });
    ASSERT_TRUE(s->info);
    s->replay->lock()->channels.reset();
    std::string line = "ok\n";
    ASSERT_TRUE(registry.write("quiet", { reinterpret_cast<const std::uint8_t*>(line.data()), line.size() }));
    // The exit is not sent either; wait on the exited flag instead.
    auto session = *registry.find("quiet");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!session->exited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(session->exited());
    auto deadline2 = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!s->replay->lock()->exit.ended && std::chrono::steady_clock::now() < deadline2)
        std::this_thread::yield();
    auto replay = s->replay->lock();
    std::string ring(replay->ring.bytes().begin(), replay->ring.bytes().end());
    EXPECT_NE(ring.find("later ok"), std::string::npos) << ring;
    EXPECT_TRUE(s->page.exit->json().empty());
}

TEST(SessionPump, AtPromptFollowsTheForegroundJob)
{
    SessionRegistry registry;
    auto s = spawn(registry, "jobs", "/bin/bash", std::vector<std::string> { "--norc", "--noprofile", "-i" });
    ASSERT_TRUE(s->info);
    auto wait_at_prompt = [&](std::optional<bool> expected) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            auto now = registry.at_prompt("jobs");
            if (now && *now == expected)
                return true;
            std::this_thread::yield();
        }
        return false;
    };
    ASSERT_TRUE(s->page.data->wait_for_text("$ "));
    EXPECT_TRUE(wait_at_prompt(true));
    std::string command = "sleep 30\n";
    ASSERT_TRUE(registry.write("jobs", { reinterpret_cast<const std::uint8_t*>(command.data()), command.size() }));
    EXPECT_TRUE(wait_at_prompt(false));
    ASSERT_TRUE(registry.close("jobs"));
    ASSERT_TRUE(exit_is(*s->page.exit, { { "code", 1 } }));
    EXPECT_EQ(registry.at_prompt("jobs").error(), SessionError::not_found("jobs"));
}

TEST(SessionSpawn, RefusalsLeaveNothingRegistered)
{
    SessionRegistry registry;
    EXPECT_EQ(spawn(registry, "  ", "/bin/sh", std::nullopt)->info.error(), SessionError::invalid("session id is empty"));
    EXPECT_EQ(spawn(registry, "a", " \t", std::nullopt)->info.error(), SessionError::invalid("shell is empty"));
    auto missing = spawn(registry, "b", " /bin/sh", std::nullopt);
    ASSERT_FALSE(missing->info);
    EXPECT_EQ(missing->info.error().kind, SessionErrorKind::spawn);
    EXPECT_EQ(registry.size(), 0u);

    for (std::size_t i = 0; i < max_sessions; ++i)
        ASSERT_TRUE(registry.reserve(fmt::format("r{}", i)));
    EXPECT_EQ(spawn(registry, "extra", "/bin/sh", std::nullopt)->info.error(), SessionError::invalid("at most 128 sessions"));
    registry.release("r0");
    EXPECT_EQ(spawn(registry, "r1", "/bin/sh", std::nullopt)->info.error(), SessionError::invalid("session r1 already exists"));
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
    const std::vector<Case> cases = {
        { "fresh session replays everything", 1024, "one\ntwo", "one\ntwo" },
        { "dropped output starts after the first line feed", 8, "first\nsecond\nthird", "third" },
        { "no line feed in what is kept", 4, "abcdefgh", "" },
        { "alternate screen: output before it, reset, modes", 1024, "before\x1b[?1049hscreen",
            std::string("before\x1b[0m\x1b[?1049h") },
        { "hidden cursor and bracketed paste", 1024, "x\x1b[?25l\x1b[?2004h", "x\x1b[?25l\x1b[?2004h\x1b[?25l\x1b[?2004h" },
        { "modes back at their defaults are not sent", 1024, "\x1b[?25h\x1b[?1l", "\x1b[?25h\x1b[?1l" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ReplayBuffer buffer(std::nullopt, 0, c.cap);
        auto state = buffer.lock();
        state->take_output({ reinterpret_cast<const std::uint8_t*>(c.output.data()), c.output.size() });
        auto bytes = replay_bytes(*state);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.replay);
    }
}

} // namespace
} // namespace quorvane::session
