// The composer's history query over a large block store: complete::history::recent with the
// interface's limit of 200 over 200,000 blocks (the goal is under 50 ms per call).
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

void BM_HistoryRecent(benchmark::State& state)
{
    static Store store;
    std::optional<std::string> cwd = std::string("/home/me/project-7");
    for (auto _ : state) {
        auto items = complete::history::recent(store.db, cwd, 200);
        if (!items || items->size() != 200) {
            state.SkipWithError("history query failed");
            return;
        }
        benchmark::DoNotOptimize(items->front());
    }
}
BENCHMARK(BM_HistoryRecent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
