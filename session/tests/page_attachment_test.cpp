/*
 * Checks that PageAttachment both remembers a session's state and passes it to the page.
 * Publishing a block event updates the last folder or the running block, and shell_ended records
 * the exit; the same calls send to the channels if there are any. The state must be kept without a
 * page or with one that has gone.
 */
#include "session/page_attachment.h"

#include "session/tests/support/recording_channel.h"

#include <gtest/gtest.h>

namespace quorvane::session {
namespace {

namespace sb = store::blocks;

sb::Block block(std::int64_t seq)
{
    sb::Block b;
    b.id = "b" + std::to_string(seq);
    b.seq = seq;
    return b;
}

TEST(PageAttachment, KeepsWhatAReattachSendsAndSendsItToThePage)
{
    auto page = std::make_shared<testing::RecordingChannel>();
    // One recording channel takes all three places, so everything sent is gathered in a single
    // object.
    PageAttachment attachment { SessionChannels { page, page, page }, std::nullopt, std::nullopt, {} };

    attachment.publish(sb::BlockEvent::cwd("/srv"));
    attachment.publish(sb::BlockEvent::started(1, block(1)));
    EXPECT_EQ(attachment.last_cwd, sb::BlockEvent::cwd("/srv"));
    EXPECT_EQ(attachment.running_block, sb::BlockEvent::started(1, block(1)));
    attachment.publish(sb::BlockEvent::finished(1, block(1)));
    // A finished block is no longer running, so the attachment must forget it.
    EXPECT_FALSE(attachment.running_block);

    const std::uint8_t out[] = { 'o', 'k' };
    attachment.send_output(out);
    attachment.shell_ended(3);
    EXPECT_EQ(attachment.exit, (ShellExit { true, 3 }));
    EXPECT_EQ(page->bytes(), "ok");
    const auto json = page->json();
    // Three block events and the exit; the output went out as bytes and is not among them.
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json[0]["kind"], "cwd");
    EXPECT_EQ(json[1]["kind"], "started");
    EXPECT_EQ(json[2]["kind"], "finished");
    EXPECT_EQ(json[3].dump(), R"({"code":3})");
}

TEST(PageAttachment, WithoutAPageOrWithAGoneOneStillKeepsTheState)
{
    PageAttachment detached;
    detached.publish(sb::BlockEvent::started(2, block(2)));
    detached.shell_ended(std::nullopt);
    EXPECT_EQ(detached.running_block, sb::BlockEvent::started(2, block(2)));
    // An end without a code is still an end, unlike an exit that was never set.
    EXPECT_EQ(detached.exit, (ShellExit { true, std::nullopt }));

    auto gone = std::make_shared<testing::RecordingChannel>(true);
    gone->go_away();
    PageAttachment attachment { SessionChannels { gone, gone, gone }, std::nullopt, std::nullopt, {} };
    // Going away does not change this answer.
    EXPECT_TRUE(attachment.paced());
    attachment.publish(sb::BlockEvent::cwd("/tmp"));
    EXPECT_EQ(attachment.last_cwd, sb::BlockEvent::cwd("/tmp"));
}

} // namespace
} // namespace quorvane::session
