// quorvane-memory serve as agents meet it: the time from starting the process to the answer of
// initialize (the median of 30 starts, beside the reference server and a bare process start), and
// the latency of one tools/call on a workspace holding 10,000 entries.
#include "memory/db.h"
#include "memory/entries.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Measures a line-based JSON-RPC server from the client's side, by spawning it as a child process
// and timing each request until its answer line arrives. Server owns the process and its pipes,
// and Fixture owns a temporary folder with the database path and workspace. The cold-start
// benchmark starts new processes in every round, while the tool-call benchmarks share one filled
// database and send initialize before the timed calls. BM_ListQuery skips the server and runs its
// SQL on that same database.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Without the environment variable, the path is worked out from the running binary: /build/bench/x
// gives /build, then /build/bin/quorvane-memory. read_symlink throws if /proc is not available.
fs::path tool_path()
{
    if (const char* dir = std::getenv("QUORVANE_BIN_DIR"))
        return fs::path(dir) / "quorvane-memory";
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "quorvane-memory";
}

// One server process with pipes to its standard input and output.
class Server {
public:
    Server(const fs::path& db, const fs::path& workspace)
        : Server({ tool_path().string(), "serve", "--workspace", workspace.string() },
            { { "QUORVANE_MEMORY_DB", db.string() }, { "QUORVANE_AGENT", "bench" } })
    {
    }
    // The words are taken by value because argv needs writable char pointers, and these point into
    // the strings, which must stay unchanged until posix_spawn returns.
    Server(std::vector<std::string> words, const std::vector<std::pair<std::string, std::string>>& env)
    {
        int in[2], out[2];
        // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited the
        // write end of its own input, it would not see end of file when the parent closes its
        // copy, and the wait in the destructor could hang. The copies made by dup2 onto 0 and 1 do
        // not carry the flag, so they survive the exec.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Set in this process, since the child receives environ as it is at the spawn. The values
        // stay set afterwards, and a later Server that names the same variable overwrites them.
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        // posix_spawn does not search PATH, so the first word must be a path to the program.
        if (posix_spawn(&m_pid, words.front().c_str(), &actions, nullptr, argv.data(), environ) != 0)
            std::abort();
        posix_spawn_file_actions_destroy(&actions);
        // The child holds its own copies of these ends. Closing out[1] here lets read report end
        // of file once the child is gone, instead of blocking for ever.
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Server()
    {
        // Closing the input comes before the wait because end of file is the only signal to stop
        // that the child gets. waitpid then blocks until it exits and reaps it.
        close(m_in);
        close(m_out);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    // Sends one line and returns the next line received, without its newline. Answers are not
    // matched by id, so the caller must send one request at a time, with no newline inside it, to
    // a program that answers each with one line.
    std::string request(const std::string& line)
    {
        std::string bytes = line + "\n";
        if (write(m_in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        for (;;) {
            if (auto feed = m_buffer.find('\n'); feed != std::string::npos) {
                std::string answer = m_buffer.substr(0, feed);
                // Bytes after the newline stay for the next call: with "A\nB" buffered, this call
                // returns A and leaves B.
                m_buffer.erase(0, feed + 1);
                return answer;
            }
            char chunk[65536];
            ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                std::abort();
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

const std::string initialize
    = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})";

struct Fixture {
    fs::path dir;
    fs::path db;
    fs::path workspace;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "qv-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string holds the real folder name
        // only after this call.
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        db = dir / "memory.db";
        workspace = dir / "proj";
        fs::create_directories(workspace);
    }
    ~Fixture()
    {
        std::error_code ec;
        // The error_code overload reports failure without a filesystem_error, which must not leave
        // a destructor.
        fs::remove_all(dir, ec);
    }
};

// The reference server of the protocol's authors (@modelcontextprotocol/server-memory, run by
// Node), when QUORVANE_BENCH_REFERENCE names its installed program, for example after
// `npm install --prefix DIR @modelcontextprotocol/server-memory` as DIR/node_modules/.bin/mcp-server-memory.
std::optional<fs::path> reference_path()
{
    const char* given = std::getenv("QUORVANE_BENCH_REFERENCE");
    if (given == nullptr || *given == '\0' || !fs::exists(given))
        return std::nullopt;
    return fs::path(given);
}

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy, so the caller's samples keep their order. For an even count it takes the
// upper of the two middle values: with 30 samples, index 15, the 16th smallest. An empty list
// gives 0.
double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

// Start to the answer of initialize, timed to the answer only (closing and the exit come after
// it): ours, the reference server and a bare `true` spawned to its exit, alternating in turn
// over 30 rounds; the counters are the medians in milliseconds.
void BM_ColdStartToInitialize(benchmark::State& state)
{
    Fixture f;
    {
        // One untimed start on the same database comes first, so the measured rounds do not
        // include the first start on a new folder. The inner scope ends this process before timing
        // begins.
        Server warm(f.db, f.workspace);
        warm.request(initialize);
    }
    auto const reference = reference_path();
    std::vector<double> ours, theirs, bare;
    auto run_ours = [&] {
        auto const start = std::chrono::steady_clock::now();
        Server server(f.db, f.workspace);
        benchmark::DoNotOptimize(server.request(initialize));
        ours.push_back(since(start));
    };
    // With no reference program this adds no sample, and both counters that depend on it are
    // reported as 0.
    auto run_theirs = [&] {
        if (!reference)
            return;
        auto const start = std::chrono::steady_clock::now();
        Server server({ reference->string() }, { { "MEMORY_FILE_PATH", (f.dir / "reference.jsonl").string() } });
        benchmark::DoNotOptimize(server.request(initialize));
        theirs.push_back(since(start));
    };
    auto run_bare = [&] {
        auto const start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        char* argv[] = { const_cast<char*>("/bin/true"), nullptr };
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
            std::abort();
        int status = 0;
        waitpid(pid, &status, 0);
        bare.push_back(since(start));
    };
    run_theirs(); // Node's first start fills the page cache
    theirs.clear();
    for (auto _ : state) {
        for (int round = 0; round < 30; ++round) {
            std::function<void()> runs[] = { run_ours, run_theirs, run_bare };
            // Changes which program goes first, so none always follows the same position: round 0
            // runs ours, theirs, bare; round 1 theirs, bare, ours; round 2 bare, ours, theirs. The
            // array is rebuilt each round, so the shift does not accumulate.
            std::rotate(runs, runs + round % 3, runs + 3);
            for (auto& run : runs)
                run();
        }
    }
    state.counters["ours_ms"] = median(ours);
    state.counters["reference_ms"] = median(theirs);
    state.counters["true_ms"] = median(bare);
    state.counters["reference_over_ours"] = ours.empty() || theirs.empty() ? 0 : median(theirs) / median(ours);
}
// A single iteration, because the 30 rounds inside it already supply the samples. Real time is
// used since the work happens in child processes, outside this process's CPU time.
BENCHMARK(BM_ColdStartToInitialize)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// 10,000 entries written through the library, in the workspace the server sees.
Fixture& populated()
{
    static Fixture f;
    // The static initialiser runs the filling once, on the first call; later callers get the same
    // database, including whatever earlier benchmarks stored in it.
    static bool filled = [] {
        auto db = quorvane::db::open_memory_db(f.db).value();
        // The canonical path is stored with the entries, and BM_ListQuery filters by the same
        // form.
        quorvane::Identity writer { "seed", "pid:1", fs::canonical(f.workspace).string() };
        const char* words[] = { "storage", "wal", "build", "tests", "merge", "review", "ui", "parser" };
        for (int i = 0; i < 10'000; ++i) {
            quorvane::NewEntry entry;
            // The multipliers 1, 3, 5 and 7 share no factor with 8, so every word appears equally
            // often in each place. Entry 1 is titled "wal note 1", mentions tests and review, and
            // is tagged parser.
            entry.title = fmt::format("{} note {}", words[i % 8], i);
            entry.body = fmt::format("Entry {} about {} and {}.", i, words[(i * 3) % 8], words[(i * 5) % 8]);
            entry.tags = { words[(i * 7) % 8] };
            if (!quorvane::entries::write(db, writer, entry))
                std::abort();
        }
        return true;
    }();
    (void)filled;
    return f;
}

// Starting the server, initialize and building the request stay outside the timed loop, so an
// iteration covers only one write and the wait for its answer. The same line, id included, is sent
// each time.
void tool_call(benchmark::State& state, const std::string& name, const json& args)
{
    Fixture& f = populated();
    Server server(f.db, f.workspace);
    server.request(initialize);
    std::string const line = json({ { "jsonrpc", "2.0" }, { "id", 2 }, { "method", "tools/call" },
                                      { "params", { { "name", name }, { "arguments", args } } } })
                                 .dump();
    for (auto _ : state)
        benchmark::DoNotOptimize(server.request(line));
}

void BM_ToolCallSearch(benchmark::State& state)
{
    tool_call(state, "memory_search", { { "query", "wal merge" } });
}
// A word no entry holds: every entry of the workspace is read and folded.
void BM_ToolCallSearchNoMatch(benchmark::State& state)
{
    tool_call(state, "memory_search", { { "query", "Überall" } });
}
void BM_ToolCallList(benchmark::State& state)
{
    tool_call(state, "memory_list", { { "limit", 20 } });
}
void BM_ToolCallWrite(benchmark::State& state)
{
    tool_call(state, "memory_write", { { "body", "bench note" } });
}
void BM_ToolCallPeers(benchmark::State& state)
{
    tool_call(state, "memory_peers", json::object());
}

// The list's query alone (no audit entry) at 10,000 entries, read through the index that serves
// its order (/1) and, as before that index, through the workspace index with a sort (/0).
void BM_ListQuery(benchmark::State& state)
{
    Fixture& f = populated();
    auto db = quorvane::db::open_memory_db(f.db).value();
    auto [where, values] = quorvane::entries::where_clause(fs::canonical(f.workspace).string(), {});
    // INDEXED BY makes SQLite refuse to prepare the statement if it cannot use the named index, so
    // neither variant can quietly fall back to another plan.
    auto stmt = db.prepare(fmt::format("SELECT id, title, body FROM memory_entries INDEXED BY {} WHERE {} {} LIMIT 20",
                               state.range(0) ? "memory_entries_list" : "memory_entries_scope", where,
                               quorvane::entries::list_order))
                    .value();
    for (auto _ : state) {
        (void)stmt.bind(1, values.front());
        int rows = 0;
        while (stmt.step().value_or(false))
            ++rows;
        (void)stmt.reset();
        // Stepping through all the rows is part of the timed work, and a count other than the
        // limit of 20 means the query failed or matched too little.
        if (rows != 20) {
            state.SkipWithError("list query failed");
            return;
        }
    }
}
BENCHMARK(BM_ListQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK(BM_ToolCallSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallSearchNoMatch)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallList)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallPeers)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
