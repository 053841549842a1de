/*
 * Checks the bookkeeping of unacknowledged output and the window derived from it. Acknowledgements
 * lower the debt and may bring a measured pace; a key press narrows the window for a limited time.
 * Time is passed in as a value, so no test sleeps.
 */
#include "session/flow_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvane::session {
namespace {

using namespace std::chrono_literals;

TEST(FlowState, CountsWhatIsOwedAndKeepsThePaceOnlyWhenMeasured)
{
    FlowState flow;
    flow.restart(1'000);
    flow.acknowledged(400, std::nullopt);
    EXPECT_EQ(flow.unacked, 600u);
    EXPECT_FALSE(flow.parse_rate);
    for (const double unmeasured : { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("") })
        flow.acknowledged(0, unmeasured);
    EXPECT_FALSE(flow.parse_rate) << "only a finite positive pace counts";
    flow.acknowledged(5'000, 2e6);
    EXPECT_EQ(flow.unacked, 0u) << "more than is owed clears what is owed";
    EXPECT_EQ(flow.parse_rate, 2e6);
    flow.acknowledged(0, std::nullopt, true);
    EXPECT_TRUE(flow.skipping);
    EXPECT_EQ(flow.parse_rate, 2e6) << "an acknowledgement without a pace keeps the last";

    flow.restart(7);
    EXPECT_EQ(flow, (FlowState { 7, 0, std::nullopt, std::nullopt })) << "a new page starts afresh";
}

TEST(FlowState, AKeyShrinksTheWindowOnlyWhileOutputIsOwedAndForAWhile)
{
    const FlowLimits limits;
    const auto now = FlowState::Clock::now();
    FlowState flow;
    // This sets a pace while nothing is owed, so the key below finds the flow at rest.
    flow.acknowledged(0, 1e6);
    flow.typed(now);
    EXPECT_FALSE(flow.typed_at) << "at rest a key changes nothing";
    EXPECT_EQ(flow.window(limits, now), (FlowWindow { limits.high, limits.low }));

    flow.unacked = 10;
    flow.typed(now);
    EXPECT_EQ(flow.window(limits, now + 10ms), flow_window(limits, 1e6, true));
    // The typing period excludes its end: at exactly now + limits.typing the full window is back.
    EXPECT_EQ(flow.window(limits, now + limits.typing), (FlowWindow { limits.high, limits.low }));
}

} // namespace
} // namespace quorvane::session
