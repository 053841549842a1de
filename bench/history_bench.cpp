// The composer's history query over a large block store, with the interface's limit of 200 over
// 200,000 blocks (the goal is under 50 ms per call): the in-memory summary the command answers
// from, one new block recorded between calls, against the grouping query over the whole table.
#include "core/complete/history.h"
#include "core/store/database.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace {

using namespace quorvane;

constexpr int blocks = 200'000;

struct Store {
    std::filesystem::path dir;
    store::sqlite::Connection db;

    Store()
    {
        dir = std::filesystem::temp_directory_path() / ("qv-history-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = store::database::open_app_database(dir).value();
        auto tx = store::sqlite::Transaction::begin(db).value();
        (void)db.exec("INSERT INTO sessions (id, shell, cwd, started_at, updated_at) VALUES ('s', 'zsh', '/', 't', 't')");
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
            (void)insert.bind_all(fmt::format("b{}", i), i, command, cwd, started, (x >> 40) % 10 == 0 ? "agent" : "user");
            (void)insert.run();
            (void)insert.reset();
        }
        (void)tx.commit();
    }
    ~Store() { std::filesystem::remove_all(dir); }
};

// One store for both benchmarks: its folder is named after the process.
Store& shared_store()
{
    static Store store;
    return store;
}

// The baseline: the same answer grouped by SQLite over the whole table at every call.
void BM_HistoryGroupingQuery(benchmark::State& state)
{
    Store& store = shared_store();
    auto stmt = store.db.prepare("SELECT command, MAX(started_at) AS last, COUNT(*) AS uses, "
                                 "COALESCE(MAX(cwd = ?1), 0) AS here FROM blocks "
                                 "WHERE status != 'deleted' AND actor_type = 'user' AND TRIM(command) != '' "
                                 "GROUP BY command ORDER BY here DESC, last DESC LIMIT ?2")
                    .value();
    for (auto _ : state) {
        (void)stmt.bind_all(std::string("/home/me/project-7"), 200);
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

void BM_HistoryRecent(benchmark::State& state)
{
    Store& store = shared_store();
    std::optional<std::string> cwd = std::string("/home/me/project-7");
    complete::history::Summary summary;
    (void)summary.recent(store.db, cwd, 200); // the first call of a run reads the whole table
    auto insert = store.db.prepare("INSERT INTO blocks (id, session_id, seq, command, cwd, started_at, updated_at) "
                                   "VALUES (?1, 's', ?2, 'make', '/home/me/project-7', '2027-01-01T00:00:00.000Z', 't')")
                      .value();
    std::int64_t seq = 1'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        (void)insert.bind_all(fmt::format("n{}", seq), seq);
        (void)insert.run();
        (void)insert.reset();
        ++seq;
        state.ResumeTiming();
        auto items = summary.recent(store.db, cwd, 200);
        if (!items || items->size() != 200 || items->front().command != "make") {
            state.SkipWithError("history query failed");
            return;
        }
        benchmark::DoNotOptimize(items->front());
    }
}
BENCHMARK(BM_HistoryRecent)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
