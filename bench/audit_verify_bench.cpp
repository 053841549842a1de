// Verification of a long audit log: audit::verify over 1,000,000 chained entries. The figure that
// matters is items_per_second (entries verified per second; the goal is at least 300,000).
#include "core/audit/chain.h"
#include "core/audit/verify.h"
#include "core/ids.h"
#include "core/store/database.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace quorvane;

// Builds one large hash-chained audit log in a temporary SQLite database, then times reading it
// back. Log does the untimed setup: it opens the database, takes the newest row as the start of
// the chain, and adds rows that each carry the hash of the row before. BM_AuditVerify runs the
// verification on that one log and accepts a run only if the chain is intact and the count equals
// this constant.
constexpr std::int64_t entries = 1'000'000;

struct Log {
    std::filesystem::path dir;
    store::sqlite::Connection db;

    Log()
    {
        dir = std::filesystem::temp_directory_path() / ("qv-audit-bench-" + std::to_string(::getpid()));
        // A process id can be reused, so a folder left behind under the same name is cleared
        // before the database is created.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = store::database::open_app_database(dir).value();
        // Rows are chained here directly (the same hash append_event computes) so that setting up
        // a million entries takes seconds, not minutes.
        auto last = audit::recent(db, 1).value().front();
        // One transaction covers all the inserts; without it SQLite would commit each row
        // separately.
        auto tx = store::sqlite::Transaction::begin(db).value();
        auto insert = db.prepare("INSERT INTO audit_events (seq, id, ts, actor_type, actor_id, actor_version, action, "
                                 "target_type, target_id, outcome, workspace_id, session_id, details_json, prev_hash, "
                                 "hash) VALUES (?1, ?2, ?3, ?4, ?5, NULL, ?6, ?7, ?8, ?9, NULL, ?10, ?11, ?12, ?13)")
                          .value();
        std::string prev = last.hash;
        // The loop ends at sequence number entries instead of adding that many rows, so rows
        // present after opening count towards the total checked below.
        for (std::int64_t seq = last.seq + 1; seq <= entries; ++seq) {
            audit::AuditEvent event;
            event.seq = seq;
            event.id = ids::new_id();
            event.ts = ids::now_timestamp();
            event.actor = audit::Actor::user();
            event.action = seq % 3 == 0 ? "block.label.set" : "session.start";
            if (seq % 3 == 0)
                event.target = audit::AuditTarget { "block", "b-" + std::to_string(seq) };
            event.session_id = "s-" + std::to_string(seq / 100);
            event.details = { { "shell", "/bin/zsh" }, { "cwd", "/home/me/project" }, { "n", seq } };
            event.prev_hash = prev;
            // Computed last, because it takes the event as filled so far, prev_hash included.
            event.hash = audit::chain::compute_hash(event);
            std::optional<std::string> target_type, target_id;
            if (event.target) {
                target_type = event.target->type;
                target_id = event.target->id;
            }
            (void)insert.bind_all(event.seq, event.id, event.ts, "user", event.actor.id, event.action, target_type,
                target_id, "success", event.session_id, event.details.dump(), event.prev_hash, event.hash);
            (void)insert.run();
            (void)insert.reset();
            prev = event.hash;
        }
        (void)tx.commit();
    }
    ~Log() { std::filesystem::remove_all(dir); }
};

void BM_AuditVerify(benchmark::State& state)
{
    // Static, so the log is built once, before the timed loop, and removed at exit.
    static Log log;
    for (auto _ : state) {
        auto report = audit::verify(log.db);
        if (!report || !report->intact || report->total != static_cast<std::uint64_t>(entries)) {
            state.SkipWithError("verification failed");
            return;
        }
        benchmark::DoNotOptimize(report->head);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_AuditVerify)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
