// quorvane-memory serve as agents meet it: the time from starting the process to the answer of
// initialize (one start per run, the median of 30 runs is the figure), and the latency of one
// tools/call on a workspace holding 10,000 entries.
#include "memory/db.h"
#include "memory/entries.h"

#include <benchmark/benchmark.h>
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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path tool_path()
{
    if (const char* dir = std::getenv("QUORVANE_BIN_DIR"))
        return fs::path(dir) / "quorvane-memory";
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "quorvane-memory";
}

// One serve process with pipes to its standard input and output.
class Server {
public:
    Server(const fs::path& db, const fs::path& workspace)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string program = tool_path().string();
        std::string ws = workspace.string();
        char* argv[] = { program.data(), const_cast<char*>("serve"), const_cast<char*>("--workspace"), ws.data(), nullptr };
        setenv("QUORVANE_MEMORY_DB", db.c_str(), 1);
        setenv("QUORVANE_AGENT", "bench", 1);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            std::abort();
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Server()
    {
        close(m_in);
        close(m_out);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    std::string request(const std::string& line)
    {
        std::string bytes = line + "\n";
        if (write(m_in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        for (;;) {
            if (auto feed = m_buffer.find('\n'); feed != std::string::npos) {
                std::string answer = m_buffer.substr(0, feed);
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

const std::string initialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})";

struct Fixture {
    fs::path dir;
    fs::path db;
    fs::path workspace;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "qv-bench-XXXXXX").string();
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
        fs::remove_all(dir, ec);
    }
};

void BM_ColdStartToInitialize(benchmark::State& state)
{
    Fixture f;
    { Server warm(f.db, f.workspace); warm.request(initialize); }
    for (auto _ : state) {
        // Timed to the answer only; closing the database and the exit come after it.
        auto const start = std::chrono::steady_clock::now();
        Server server(f.db, f.workspace);
        benchmark::DoNotOptimize(server.request(initialize));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_ColdStartToInitialize)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true);

// 10,000 entries written through the library, in the workspace the server sees.
Fixture& populated()
{
    static Fixture f;
    static bool filled = [] {
        auto db = quorvane::db::open_memory_db(f.db).value();
        quorvane::Identity writer { "seed", "pid:1", fs::canonical(f.workspace).string() };
        const char* words[] = { "storage", "wal", "build", "tests", "merge", "review", "ui", "parser" };
        for (int i = 0; i < 10'000; ++i) {
            quorvane::NewEntry entry;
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

void BM_ToolCallSearch(benchmark::State& state) { tool_call(state, "memory_search", { { "query", "wal merge" } }); }
// A word no entry holds: every entry of the workspace is read and folded.
void BM_ToolCallSearchNoMatch(benchmark::State& state) { tool_call(state, "memory_search", { { "query", "Überall" } }); }
void BM_ToolCallList(benchmark::State& state) { tool_call(state, "memory_list", { { "limit", 20 } }); }
void BM_ToolCallWrite(benchmark::State& state) { tool_call(state, "memory_write", { { "body", "bench note" } }); }
void BM_ToolCallPeers(benchmark::State& state) { tool_call(state, "memory_peers", json::object()); }

BENCHMARK(BM_ToolCallSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallSearchNoMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallList)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToolCallPeers)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
