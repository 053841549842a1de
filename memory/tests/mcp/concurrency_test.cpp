// Several agents' servers on one memory.db at once, as real processes.
#include "core/audit/chain.h"
#include "core/store/sqlite.h"
#include "core/tests/support/temp_folder.h"
#include "memory/tests/support/tool_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <functional>
#include <set>
#include <thread>

namespace quorvane::testing_support {
namespace {

using nlohmann::json;

// Recomputes every hash of the log and checks the links and the contiguous seq.
void expect_chain_verifies(store::sqlite::Connection& db)
{
    // Reads in seq order, because each row is checked against the one before it.
    auto st
        = db.prepare("SELECT seq, id, ts, actor_type, actor_id, actor_version, action, target_type, target_id, "
                     "outcome, workspace_id, session_id, details_json, prev_hash, hash FROM audit_events ORDER BY seq")
              .value();
    // The first row has no predecessor, so its prev_hash must be the fixed genesis value.
    std::string prev(audit::chain::genesis_hash);
    std::int64_t expected_seq = 1;
    while (st.step().value()) {
        audit::AuditEvent e;
        e.seq = st.column_int64(0).value();
        e.id = st.column_text(1).value();
        e.ts = st.column_text(2).value();
        e.actor.type = audit::parse_actor_type(st.column_text(3).value()).value();
        e.actor.id = st.column_text(4).value();
        e.actor.version = st.column_optional_text(5).value();
        e.action = st.column_text(6).value();
        // The target is optional: its id is read only when a type is stored, because an event
        // without a target has to be hashed without one.
        if (auto type = st.column_optional_text(7).value())
            e.target = audit::AuditTarget { *type, st.column_text(8).value() };
        e.outcome = audit::parse_outcome(st.column_text(9).value()).value();
        e.workspace_id = st.column_optional_text(10).value();
        e.session_id = st.column_optional_text(11).value();
        e.details = json::parse(st.column_text(12).value());
        e.prev_hash = st.column_text(13).value();
        e.hash = st.column_text(14).value();
        // A gap or a repeated number fails here, which is how two writers taking the same seq
        // would show.
        ASSERT_EQ(e.seq, expected_seq++);
        ASSERT_EQ(e.prev_hash, prev) << "seq " << e.seq;
        // The hash is computed from the fields just read, so a column altered after hashing shows
        // even where the links still match.
        ASSERT_EQ(audit::chain::compute_hash(e), e.hash) << "seq " << e.seq;
        prev = e.hash;
    }
}

// Runs `servers` servers at once on the one memory.db, server s as agent<s> in pane<s>, each
// sent an initialize and then `requests(s)`; returns their runs once every one has ended. Every
// server waits for the same write lock, so on a loaded machine one run may take minutes.
std::vector<ToolRun> serve_at_once(int servers, const std::filesystem::path& project,
    const std::filesystem::path& db_path, const std::function<std::string(int)>& requests,
    std::chrono::seconds timeout = std::chrono::seconds(240))
{
    // Sized before any thread starts: each thread fills its own element, so the vector never moves
    // and needs no lock.
    std::vector<ToolRun> runs(servers);
    std::vector<std::thread> threads;
    for (int s = 0; s < servers; ++s) {
        ToolOptions o;
        o.args = { "serve", "--workspace", project.string() };
        o.env = { { "QUORVANE_MEMORY_DB", db_path.string() }, { "QUORVANE_AGENT", "agent" + std::to_string(s) },
            { "QUORVANE_SESSION_ID", "pane" + std::to_string(s) } };
        o.timeout = timeout;
        // The initialize has id 0, which no request of the callers uses, and its answer is the
        // first output line of each run.
        o.input = R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})"
                  "\n"
            + requests(s);
        // The options and the index are captured by value because both change or end with the loop
        // step; runs is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&runs, s, o] { runs[s] = run_memory_tool(o); });
    }
    for (auto& t : threads)
        t.join();
    return runs;
}

TEST(ServeConcurrency, EightServersShareOneFreshDatabase)
{
    constexpr int servers = 8;
    constexpr int writes = 20;
    TempFolder tmp;
    auto const project = std::filesystem::canonical(tmp.mkdir("proj"));
    // The file does not exist yet, so all eight servers race to create the schema as well as to
    // write.
    auto const db_path = tmp.path() / "memory.db";

    auto const runs = serve_at_once(servers, project, db_path, [&](int s) {
        std::string input;
        for (int w = 0; w < writes; ++w) {
            // The body names the server and the write, for example "note 3-17", so each of the 160
            // bodies is unique and a lost or doubled one can be counted.
            json args { { "body", "note " + std::to_string(s) + "-" + std::to_string(w) }, { "tags", { "load" } } };
            input += json({ { "jsonrpc", "2.0" }, { "id", w + 1 }, { "method", "tools/call" },
                              { "params", { { "name", "memory_write" }, { "arguments", args } } } })
                         .dump()
                + "\n";
            // A read follows each write, memory_list for even w and memory_search for odd w, so
            // readers and writers overlap. Ids from 1000 up keep reads apart from the writes' 1 to
            // 20.
            input += json({ { "jsonrpc", "2.0" }, { "id", 1000 + w }, { "method", "tools/call" },
                              { "params",
                                  { { "name", w % 2 ? "memory_search" : "memory_list" },
                                      { "arguments", { { "query", "note" } } } } } })
                         .dump()
                + "\n";
        }
        return input;
    });

    for (int s = 0; s < servers; ++s) {
        SCOPED_TRACE("server " + std::to_string(s));
        const auto& run = runs[s];
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.err, "");
        auto const lines = lines_of(run.out);
        // One initialize answer plus 20 writes and 20 reads make 41 lines.
        ASSERT_EQ(lines.size(), 1u + 2 * writes);
        // Starts at 1 because the initialize answer has no isError, and at() would throw on it.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            json const answer = json::parse(lines[i]);
            ASSERT_FALSE(answer.at("result").at("isError").get<bool>()) << lines[i];
        }
    }

    auto db = store::sqlite::Connection::open(db_path).value();
    auto count = [&](const std::string& sql) {
        auto st = db.prepare(sql).value();
        EXPECT_TRUE(st.step().value());
        return st.column_int64(0).value();
    };
    // 8 servers with 20 writes give 160 rows; the distinct count below rules out that a doubled
    // body hides a lost one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM memory_entries"), servers * writes);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT body) FROM memory_entries"), servers * writes);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT author_agent || author_pane) FROM memory_entries"), servers);
    // Eight servers found no schema, but just one may have migrated it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'app.migrate'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'mcp.connect'"), servers);
    // A search and a list each count as one read event, so the reads number 160 too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events WHERE action = 'agent.memory.read'"), servers * writes);
    // 1 migration, 8 connects, 160 writes and 160 reads make 329. The total shows that no other
    // event slipped in.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_events"), 1 + servers + 2 * servers * writes);
    expect_chain_verifies(db);
}

TEST(ServeConcurrency, ThirtyTwoWritersStoreEveryAcknowledgedWrite)
{
    // Enough writers that some lose the race for the lock past one busy timeout. SQLite's busy
    // handler favours the writers that came last, so with 64 writers at a load of 50 a few
    // waited out the whole write_wait: as many agents as a fold holds never come near that.
    constexpr int servers = 32;
    // 32 servers with 25 writes each make 800 writes, with no reads in between to ease the
    // pressure on the lock.
    constexpr int writes = 25;
    TempFolder tmp;
    auto const project = std::filesystem::canonical(tmp.mkdir("proj"));
    auto const db_path = tmp.path() / "memory.db";

    // Passes its own time limit, 600 seconds instead of the default 240, because far more writes
    // queue for the one lock.
    auto const runs = serve_at_once(
        servers, project, db_path,
        [&](int s) {
            std::string input;
            for (int w = 0; w < writes; ++w)
                input += json({ { "jsonrpc", "2.0" }, { "id", w + 1 }, { "method", "tools/call" },
                                  { "params",
                                      { { "name", "memory_write" },
                                          { "arguments", { { "body", fmt::format("note {}-{}", s, w) } } } } } })
                             .dump()
                    + "\n";
            return input;
        },
        std::chrono::seconds(600));

    std::set<std::string> acknowledged;
    std::vector<std::string> refused;
    for (int s = 0; s < servers; ++s) {
        SCOPED_TRACE("server " + std::to_string(s));
        // A run that was cut off has incomplete output, and comparing it with the database would
        // prove nothing.
        ASSERT_FALSE(runs[s].timed_out);
        EXPECT_EQ(runs[s].exit_code, 0);
        for (const auto& line : lines_of(runs[s].out)) {
            json const answer = json::parse(line);
            // Skips the initialize answer, which is not a tool result.
            if (!answer.contains("result") || !answer["result"].contains("isError"))
                continue;
            const auto text = answer["result"]["content"][0]["text"].get<std::string>();
            // The text of an error is plain, while that of a success is the stored entry as JSON,
            // so it is parsed only in the second case.
            if (answer["result"]["isError"].get<bool>())
                refused.push_back(text);
            else
                acknowledged.insert(json::parse(text).at("body").get<std::string>());
        }
    }
    // Compared with an empty list rather than by size, so that a failure prints the refusal texts.
    EXPECT_EQ(refused, std::vector<std::string> {}) << "no writer is refused while the others progress";

    auto db = store::sqlite::Connection::open(db_path).value();
    std::set<std::string> stored;
    auto st = db.prepare("SELECT body FROM memory_entries").value();
    while (st.step().value())
        stored.insert(st.column_text(0).value());
    // Works both ways: an acknowledged write that is not stored fails, and so does a stored one
    // that was not acknowledged.
    EXPECT_EQ(stored, acknowledged);
    // Equal sets alone could both be short; 800 distinct bodies show that each request was
    // answered and stored.
    EXPECT_EQ(acknowledged.size(), std::size_t(servers * writes));
    expect_chain_verifies(db);
}

} // namespace
} // namespace quorvane::testing_support
