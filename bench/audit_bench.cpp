// Audit append into a real database file (WAL, synchronous=NORMAL, as the program opens it) and
// the canonical JSON writer the chain hashes over.
#include "core/audit/chain.h"
#include "core/canonical.h"
#include "core/store/database.h"
#include "core/store/sqlite.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

using namespace quorvane;
using nlohmann::json;

// The process id in the name keeps benchmark processes running at the same time out of each
// other's database.
std::filesystem::path bench_dir()
{
    auto dir = std::filesystem::temp_directory_path() / ("qv-audit-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Mixes integers, strings and a fraction, so the writer's number and string paths both run.
json typical_details()
{
    return { { "from", 13 }, { "to", 14 }, { "cwd", "/home/user/projects/quorvane" },
        { "command", "git status --short" }, { "exitCode", 0 }, { "durationMs", 42.5 } };
}

enum class Commit : std::uint8_t {
    own_transaction, // as a command handler records a change
    autocommit,      // as an action without a change is recorded
};

// Appends into a fresh quorvane.db opened and migrated as the program does it.
void append_events(benchmark::State& state, Commit commit)
{
    auto dir = bench_dir();
    // The library may call this function several times while it settles on an iteration count;
    // each call must start from an empty log to be comparable.
    std::filesystem::remove_all(dir / "quorvane.db");
    auto db = store::database::open_app_database(dir);
    if (!db) {
        state.SkipWithError(db.error().display().c_str());
        return;
    }
    // Building the event and its details is inside the timed loop, because append_event consumes
    // the event. The figures therefore include that cost in both modes.
    for (auto _ : state) {
        // Stays empty for autocommit. Declared inside the loop, so each append gets its own
        // transaction, ended before the next iteration.
        std::optional<store::sqlite::Transaction> tx;
        if (commit == Commit::own_transaction)
            tx.emplace(std::move(*store::sqlite::Transaction::begin(*db)));
        audit::NewAuditEvent event(audit::Actor::user(), "settings.change");
        event.set_target("setting", "terminal.fontSize");
        event.details = typical_details();
        bool ok = audit::chain::append_event(*db, std::move(event)).has_value();
        // The commit is part of the measured time, and is tried only after a successful append.
        if (ok && tx)
            ok = tx->commit().has_value();
        if (!ok) {
            // SkipWithError does not leave the loop by itself, hence the break; the cleanup below
            // still runs.
            state.SkipWithError("append failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}

void BM_AuditAppendTransaction(benchmark::State& state)
{
    append_events(state, Commit::own_transaction);
}
// Measured by wall clock, since time spent waiting for the disk would not show up as CPU time.
BENCHMARK(BM_AuditAppendTransaction)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_AuditAppendAutocommit(benchmark::State& state)
{
    append_events(state, Commit::autocommit);
}
BENCHMARK(BM_AuditAppendAutocommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CanonicalJsonTypicalDetails(benchmark::State& state)
{
    json details = typical_details();
    // Summed over all iterations, because SetBytesProcessed expects the total and derives the rate
    // from it.
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = canonical::to_json(details);
        bytes += text.size();
        // Keeps the compiler from discarding a string that nothing else reads.
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanonicalJsonTypicalDetails);

// A larger document: a settings snapshot-sized object with nested arrays and unicode text.
void BM_CanonicalJsonLarge(benchmark::State& state)
{
    // Built once, outside the timed loop. The quotes and the tab force escaping, the two-byte "é"
    // goes through the non-ASCII path, and `n` is a double that is sometimes whole: i = 1 gives
    // 1.5, i = 2 gives 3.0.
    json doc = json::object();
    for (int i = 0; i < 200; ++i) {
        doc["key." + std::to_string(i)] = { { "name", "caf\xc3\xa9 \"quoted\" \t tab" }, { "n", i * 1.5 },
            { "list", json::array({ 1, 2, 3, "x", nullptr, true }) } };
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = canonical::to_json(doc);
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CanonicalJsonLarge)->Unit(benchmark::kMicrosecond);

// Measures the hash of one entry without a database. The fixed id, time and previous hash make the
// input the same in each iteration and each run; genesis_hash stands in the place of a
// predecessor's hash.
void BM_AuditComputeHash(benchmark::State& state)
{
    audit::AuditEvent event;
    event.id = "0190f5a2-7c3e-7abc-8def-0123456789ab";
    event.ts = "2026-03-01T09:05:07.042Z";
    event.actor = audit::Actor::user();
    event.action = "settings.change";
    event.target = audit::AuditTarget { "setting", "terminal.fontSize" };
    event.details = typical_details();
    event.prev_hash = std::string(audit::chain::genesis_hash);
    for (auto _ : state)
        benchmark::DoNotOptimize(audit::chain::compute_hash(event));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AuditComputeHash);

} // namespace

BENCHMARK_MAIN();
