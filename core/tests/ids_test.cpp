/*
 * Checks the ids and timestamps made from the system clock. New ids must carry the current time in
 * front and rise strictly as text, also when several threads make them at once. Timestamps are
 * tested with fixed times for exact output, and with the real clock for their form only.
 */
#include "core/ids.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace quorvane;
using namespace std::chrono;

TEST(Ids, NewIdIsLowercaseUuidV7WithTheClockInFront)
{
    auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::string id = ids::new_id();
    auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    ASSERT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    // A version 7 UUID starts with 48 bits of Unix milliseconds: 12 hex digits, split 8 and 4 by
    // the dash at index 8, which is skipped here.
    std::string hex = id.substr(0, 8) + id.substr(9, 4);
    auto ms = static_cast<std::int64_t>(std::stoull(hex, nullptr, 16));
    EXPECT_GE(ms, before);
    // The bound leaves one millisecond of room above the later clock reading.
    EXPECT_LE(ms, after + 1);
}

TEST(Ids, IdsIncreaseStrictlyInOrderMadeAcrossThreads)
{
    std::vector<std::string> ids(20000);
    for (auto& id : ids)
        id = ids::new_id();
    for (std::size_t i = 1; i < ids.size(); ++i)
        ASSERT_LT(ids[i - 1], ids[i]) << "at " << i;

    // The four lists exist before the threads start, so the references stay valid and each thread
    // writes to its own list without a lock.
    std::vector<std::vector<std::string>> per_thread(4);
    std::vector<std::thread> threads;
    for (auto& list : per_thread)
        threads.emplace_back([&list] {
            for (int i = 0; i < 5000; ++i)
                list.push_back(ids::new_id());
        });
    for (auto& t : threads)
        t.join();
    // Order is checked only within a thread, since the threads interleave freely. The set then
    // proves that no two of them got the same id: 4 times 5,000 must leave 20,000.
    std::set<std::string> all;
    for (auto& list : per_thread) {
        for (std::size_t i = 1; i < list.size(); ++i)
            ASSERT_LT(list[i - 1], list[i]);
        all.insert(list.begin(), list.end());
    }
    EXPECT_EQ(all.size(), 20000u);
}

TEST(Ids, FormatTimestampTruncatesMillisecondsAndPads)
{
    struct Case {
        ids::UtcTime time;
        const char* text;
    };
    auto day = sys_days { year { 2026 } / March / 1 };
    // Fractions are cut, not rounded: 42.9 ms gives .042, and 999'999'999 ns stays in its second.
    // Before 1970 the time must round down, so minus 1 ms falls on the last day of 1969.
    const Case cases[] = {
        { day + 9h + 5min + 7s + 42'900us, "2026-03-01T09:05:07.042Z" },
        { day + 9h + 5min + 7s, "2026-03-01T09:05:07.000Z" },
        { day + 999'999'999ns, "2026-03-01T00:00:00.999Z" },
        { sys_days { year { 2000 } / January / 2 } + 23h + 59min + 59s, "2000-01-02T23:59:59.000Z" },
        { ids::UtcTime {}, "1970-01-01T00:00:00.000Z" },
        { ids::UtcTime {} - 1ms, "1969-12-31T23:59:59.999Z" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids::format_timestamp(c.time), c.text);
}

TEST(Ids, NowTimestampHasTheStoredForm)
{
    std::string ts = ids::now_timestamp();
    EXPECT_EQ(ts.size(), 24u);
    EXPECT_TRUE(std::regex_match(ts, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << ts;
}

} // namespace
