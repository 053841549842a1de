// The composer's history query over a large block store, with the interface's limit of 200 over
// 200,000 blocks (the goal is under 50 ms for every call): the grouping query over the whole table
// as the baseline; the summary's first call built under the app-database lock (as the command did
// before) and over its own connection; the first call after the start-up's warm-up; a warm call
// with one new block recorded since; a call after a block's deletion; and how long a recorder's
// write waits while a first call is being built.
#include "core/audit/event.h"
#include "core/complete/history.h"
#include "core/store/blocks.h"
#include "core/store/database.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quorvane;
using complete::history::SharedSummary;
using complete::history::Summary;

constexpr int blocks = 200'000;
const std::optional<std::string> here = std::string("/home/me/project-7");

struct Store {
    std::filesystem::path dir;
    std::unique_ptr<store::database::SharedConnection> shared;

    Store()
    {
        dir = std::filesystem::temp_directory_path() / ("qv-history-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto db = store::database::open_app_database(dir).value();
        auto tx = store::sqlite::Transaction::begin(db).value();
        (void)db.exec(
            "INSERT INTO sessions (id, shell, cwd, started_at, updated_at) VALUES ('s', 'zsh', '/', 't', 't')");
        auto insert = db.prepare("INSERT INTO blocks (id, session_id, seq, command, cwd, started_at, actor_type, "
                                 "updated_at) VALUES (?1, 's', ?2, ?3, ?4, ?5, ?6, ?5)")
                          .value();
        // A realistic spread: a few thousand distinct commands, most of them repeated, in 40
        // folders, with an agent's blocks mixed in.
        std::uint64_t x = 88172645463325252ull;
        for (int i = 0; i < blocks; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            auto command = fmt::format("git commit -m 'change {}'", x % 5'000);
            auto cwd = fmt::format("/home/me/project-{}", (x >> 20) % 40);
            auto started = fmt::format("2026-{:02}-{:02}T{:02}:{:02}:{:02}.000Z", 1 + i / 20'000, 1 + (i / 1000) % 20,
                (i / 60) % 24, i % 60, (x >> 30) % 60);
            (void)insert.bind_all(
                fmt::format("b{}", i), i + 1, command, cwd, started, (x >> 40) % 10 == 0 ? "agent" : "user");
            (void)insert.run();
            (void)insert.reset();
        }
        (void)tx.commit();
        shared = std::make_unique<store::database::SharedConnection>(std::move(db));
    }
    ~Store() { std::filesystem::remove_all(dir); }

    std::filesystem::path file() const { return dir / store::database::file_name; }

    void exec(const std::string& sql) { (void)shared->lock()->exec(sql); }

    // One command as the recorder writes it: the running block with its audit entry, then its end.
    void record(std::int64_t seq)
    {
        auto db = shared->lock();
        store::blocks::NewBlock block { "s", seq, "make", "shell", "/home/me/project-7", std::nullopt };
        auto inserted = store::blocks::insert_running(*db, block);
        if (inserted)
            (void)store::blocks::close_running(
                *db, inserted->id, 0, store::blocks::BlockState::finished, false, "done");
    }
};

// One store for every benchmark: its folder is named after the process.
Store& shared_store()
{
    static Store store;
    return store;
}

bool answered(const Result<std::vector<complete::history::HistoryItem>>& items)
{
    return items && items->size() == 200;
}

// The baseline: the same answer grouped by SQLite over the whole table at every call.
void BM_HistoryGroupingQuery(benchmark::State& state)
{
    Store& store = shared_store();
    auto db = store.shared->lock();
    auto stmt = db->prepare("SELECT command, MAX(started_at) AS last, COUNT(*) AS uses, "
                            "COALESCE(MAX(cwd = ?1), 0) AS here FROM blocks "
                            "WHERE status != 'deleted' AND actor_type = 'user' AND TRIM(command) != '' "
                            "GROUP BY command ORDER BY here DESC, last DESC LIMIT ?2")
                    .value();
    for (auto _ : state) {
        (void)stmt.bind_all(here, 200);
        int rows = 0;
        while (stmt.step().value_or(false))
            ++rows;
        (void)stmt.reset();
        if (rows != 200) {
            state.SkipWithError("grouping query failed");
            return;
        }
    }
}
BENCHMARK(BM_HistoryGroupingQuery)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The first call of a run built on the app's own connection, under its lock.
void BM_HistoryColdCallUnderTheLock(benchmark::State& state)
{
    Store& store = shared_store();
    for (auto _ : state) {
        Summary summary;
        auto db = store.shared->lock();
        if (!answered(summary.recent(*db, here, 200))) {
            state.SkipWithError("history query failed");
            return;
        }
    }
}
BENCHMARK(BM_HistoryColdCallUnderTheLock)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The first call of a run when the start-up's warm-up has not run: built over the summary's own
// connection, without the lock.
void BM_HistoryColdCall(benchmark::State& state)
{
    Store& store = shared_store();
    for (auto _ : state) {
        SharedSummary summary(store.file());
        if (!answered(summary.recent(here, 200))) {
            state.SkipWithError("history query failed");
            return;
        }
    }
}
BENCHMARK(BM_HistoryColdCall)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The first call after the start-up's warm-up, with one block recorded in between.
void BM_HistoryFirstCallAfterWarmUp(benchmark::State& state)
{
    Store& store = shared_store();
    std::int64_t seq = 3'000'000;
    std::optional<SharedSummary> summary;
    for (auto _ : state) {
        state.PauseTiming();
        summary.reset();
        summary.emplace(store.file());
        (void)summary->warm();
        store.record(++seq);
        state.ResumeTiming();
        if (!answered(summary->recent(here, 200))) {
            state.SkipWithError("history query failed");
            return;
        }
    }
}
BENCHMARK(BM_HistoryFirstCallAfterWarmUp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_HistoryWarmCall(benchmark::State& state)
{
    Store& store = shared_store();
    SharedSummary summary(store.file());
    (void)summary.warm();
    std::int64_t seq = 1'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        store.record(++seq);
        state.ResumeTiming();
        auto items = summary.recent(here, 200);
        if (!answered(items) || items->front().command != "make") {
            state.SkipWithError("history query failed");
            return;
        }
    }
}
BENCHMARK(BM_HistoryWarmCall)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// The newest live block of a command deleted before each call: the worst case, since that
// command's last use is looked up again.
void BM_HistoryCallAfterDeletion(benchmark::State& state)
{
    Store& store = shared_store();
    SharedSummary summary(store.file());
    (void)summary.warm();
    for (auto _ : state) {
        state.PauseTiming();
        store.exec("UPDATE blocks SET status = 'deleted' WHERE rowid = (SELECT rowid FROM blocks WHERE status != "
                   "'deleted' AND actor_type = 'user' AND command != 'make' ORDER BY started_at DESC LIMIT 1)");
        state.ResumeTiming();
        if (!answered(summary.recent(here, 200))) {
            state.SkipWithError("history query failed");
            return;
        }
    }
}
BENCHMARK(BM_HistoryCallAfterDeletion)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// A recorder's writes (a block begun and ended, 2 ms apart) while first calls are built again and
// again beside them: /0 with nothing beside them, /1 built under the app-database lock as before,
// /2 over the summary's own connection. The counters are the writes' median and longest time.
void BM_RecorderWriteDuringColdCall(benchmark::State& state)
{
    Store& store = shared_store();
    const auto mode = state.range(0);
    std::atomic<bool> stop = false;
    std::thread beside([&] {
        while (mode != 0 && !stop) {
            if (mode == 1) {
                Summary summary;
                auto db = store.shared->lock();
                (void)summary.recent(*db, here, 200);
            } else {
                SharedSummary summary(store.file());
                (void)summary.recent(here, 200);
            }
        }
    });
    std::vector<double> waits;
    std::int64_t seq = 2'000'000 + mode * 100'000;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto start = std::chrono::steady_clock::now();
            store.record(++seq);
            waits.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    stop = true;
    beside.join();
    std::ranges::sort(waits);
    state.counters["p50_ms"] = waits[waits.size() / 2];
    state.counters["max_ms"] = waits.back();
}
BENCHMARK(BM_RecorderWriteDuringColdCall)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
