// End-to-end throughput of a live session: a shell prints 100 MiB inside one command block, read
// through the whole output pump (scanner, block tracker, replay buffer, page channel, recorder),
// against a bare read loop over the same kind of pseudo-terminal, in alternating rounds.
#include "core/store/database.h"
#include "core/store/sessions.h"
#include "session/blocks/recorder.h"
#include "session/pty.h"
#include "session/registry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace quorvane;

constexpr std::uint64_t output_bytes = 100ull * 1024 * 1024;

// The command: raw output (no newline translation), the block marks around it.
std::vector<std::string> printer_args()
{
    return { "-c",
        "stty -opost -echo; printf '\\033]133;A\\007\\033]133;B\\007\\033]133;C\\007'; "
        "yes 'a line of build output, about as long as a compiler prints one' | head -c "
            + std::to_string(output_bytes) + "; printf '\\033]133;D;0\\007'" };
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the calling thread, in seconds.
double thread_cpu_seconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Processor time of every thread of this process (the printer is a child, not counted), in seconds.
double process_cpu_seconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// How long a thread has been runnable but waiting for a processor (the scheduler's statistics),
// in milliseconds; 0 when the kernel keeps no such statistics.
double runqueue_wait_ms(const std::filesystem::path& schedstat)
{
    std::ifstream in(schedstat);
    unsigned long long running_ns = 0;
    unsigned long long waiting_ns = 0;
    if (!(in >> running_ns >> waiting_ns))
        return 0;
    return static_cast<double>(waiting_ns) / 1e6;
}

// Follows a session's pseudo-terminal reader while a run lasts, since the thread is gone once the
// session has ended: its run-queue wait as last read, every 10 ms.
class ReaderWatch {
public:
    ReaderWatch() : m_thread([this] { watch(); }) { }
    ~ReaderWatch() { stop(); }

    double stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        return m_wait_ms;
    }

private:
    void watch()
    {
        while (!m_stop) {
            std::error_code error;
            for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
                std::ifstream comm(task.path() / "comm");
                std::string name;
                if (std::getline(comm, name) && name.starts_with("pty-read-"))
                    m_wait_ms = runqueue_wait_ms(task.path() / "schedstat");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::atomic<bool> m_stop { false };
    double m_wait_ms = 0;
    std::thread m_thread;
};

struct BareRun {
    double seconds = 0;
    double reader_wait_ms = 0;
};

// One run of the printer read by a bare loop on this thread.
BareRun bare_read_loop()
{
    const auto start = Clock::now();
    const double wait_start = runqueue_wait_ms("/proc/thread-self/schedstat");
    auto pty = session::Pty::open({ 120, 40 });
    auto child = pty->spawn({ "/bin/sh", printer_args(), {}, "/" });
    pty->drop_secondary();
    auto reader = pty->clone_reader(*child);
    std::vector<std::uint8_t> buffer(session::read_piece_bytes);
    for (;;) {
        auto n = reader->read(buffer);
        if (!n || *n == 0)
            break;
    }
    child->wait();
    return { seconds_since(start), runqueue_wait_ms("/proc/thread-self/schedstat") - wait_start };
}

class CountingChannel final : public session::Channel {
public:
    session::SessionResult<void> send_json(const nlohmann::json&) override { return {}; }
    session::SessionResult<void> send_bytes(std::span<const std::uint8_t> bytes) override
    {
        bytes_seen += bytes.size();
        last_send = Clock::now();
        return {};
    }
    std::uint64_t page_generation() const override { return 1; }
    std::atomic<std::uint64_t> bytes_seen { 0 };
    // When the last output reached the page; read once the session has ended.
    Clock::time_point last_send;
};

// A real database file, as the program keeps it, for the recorder to write the block into.
std::shared_ptr<store::database::SharedConnection> open_database(const std::filesystem::path& dir)
{
    auto db = store::database::open_app_database(dir);
    if (!db)
        return nullptr;
    return std::make_shared<store::database::SharedConnection>(std::move(*db));
}

struct PumpRun {
    double seconds = 0;
    // Processor time the recorder spent writing: unlike the wall time, a busy machine barely moves it.
    double recorder_cpu_seconds = 0;
    // From the last output reaching the page to the session's end, which waits for the recorder.
    double tail_seconds = 0;
    // Processor time of the whole run: reader, pump, recorder and the database's checkpoints.
    double cpu_seconds = 0;
    // How long the reader was ready to read but had no processor.
    double reader_wait_ms = 0;
};

// One run of the printer through a live session's pump; `record`: the block recorder writes
// the block into the database. None when the run failed.
std::optional<PumpRun> pump_run(
    const std::shared_ptr<store::database::SharedConnection>& database, bool record, int run)
{
    const auto start = Clock::now();
    const double cpu_start = process_cpu_seconds();
    session::SessionRegistry registry;
    auto data = std::make_shared<CountingChannel>();
    auto other = std::make_shared<CountingChannel>();
    auto replay = std::make_shared<session::ReplayBuffer>(session::SessionChannels { data, other, other }, 0);
    std::mutex mutex;
    std::condition_variable done;
    bool ended = false;
    Clock::time_point ended_at;
    std::uint64_t recorded = 0;
    PumpRun result;

    session::SpawnOptions options;
    options.shell = "/bin/sh";
    options.args = printer_args();
    options.app_version = "bench";
    session::PumpContext context;
    context.session_id = "bench-" + std::to_string(run);
    context.replay = replay;
    {
        auto db = database->lock();
        (void)store::sessions::start_session(*db, context.session_id, "/bin/sh", "/", false);
    }
    // The default block output cap: 50 MiB of the 100 are kept, as the program would.
    auto recorder = std::make_shared<blocks::BlockRecorder>(context.session_id, "/", 52'428'800, database, replay);
    context.record_blocks = [&, recorder](std::vector<blocks::TrackerEvent> events) {
        for (const auto& event : events)
            if (auto* output = std::get_if<blocks::Output>(&event))
                recorded += output->bytes.size();
        if (record) {
            const double cpu_start = thread_cpu_seconds();
            recorder->record(std::move(events));
            result.recorder_cpu_seconds += thread_cpu_seconds() - cpu_start;
        }
    };
    context.end_session = [&, id = context.session_id](std::optional<std::uint32_t> code) {
        {
            auto db = database->lock();
            (void)store::sessions::end_session(*db, id, code ? std::optional<std::int64_t>(*code) : std::nullopt);
        }
        std::lock_guard lock(mutex);
        ended_at = Clock::now();
        ended = true;
        done.notify_all();
    };
    const std::string id = context.session_id;
    ReaderWatch reader;
    if (!session::Session::spawn(registry, id, std::move(options), std::move(context)))
        return std::nullopt;
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return ended; });
    result.reader_wait_ms = reader.stop();
    result.tail_seconds = std::chrono::duration<double>(ended_at - data->last_send).count();
    if (data->bytes_seen.load() < output_bytes || recorded < output_bytes)
        return std::nullopt;
    result.seconds = seconds_since(start);
    result.cpu_seconds = process_cpu_seconds() - cpu_start;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds alternate between the bare loop and the pump with and without recording, so that a
// machine's changing load falls on all three alike; the ratios compare their medians (rates:
// 1.0 is as fast as the bare loop, the goal for the pump with recording is at least 0.77, in every
// round: the _worst counters are the lowest ratio of a round's own bare loop to its pump runs).
// recorder_cpu_s is the median processor time of the recorder's writes in one run; the tails are
// the median time from the last output reaching the page to the session's end; recording_cpu_s and
// pump_cpu_s the median processor time of this process's threads in one run; the reader_wait
// counters the median time the reading thread was ready to run but waited for a processor.
void BM_PumpAgainstBareReadLoop(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-pump-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    auto database = open_database(dir);
    if (!database) {
        state.SkipWithError("could not open the database");
        return;
    }
    std::vector<double> bare, recording, pump_only, recorder_cpu, recording_tail, pump_tail, recording_cpu, pump_cpu;
    std::vector<double> bare_wait, recording_wait, pump_wait;
    int run = 0;
    for (auto _ : state) {
        const auto loop = bare_read_loop();
        bare.push_back(loop.seconds);
        bare_wait.push_back(loop.reader_wait_ms);
        auto with = pump_run(database, true, run++);
        auto without = pump_run(database, false, run++);
        if (!with || !without) {
            state.SkipWithError("a pump run failed or lost output");
            break;
        }
        recording.push_back(with->seconds);
        recorder_cpu.push_back(with->recorder_cpu_seconds);
        recording_tail.push_back(with->tail_seconds);
        recording_cpu.push_back(with->cpu_seconds);
        pump_cpu.push_back(without->cpu_seconds);
        pump_only.push_back(without->seconds);
        pump_tail.push_back(without->tail_seconds);
        recording_wait.push_back(with->reader_wait_ms);
        pump_wait.push_back(without->reader_wait_ms);
    }
    if (!bare.empty() && recording.size() == bare.size()) {
        const double mib = static_cast<double>(output_bytes) / 1'048'576.0;
        state.counters["bare_MiB/s"] = mib / median(bare);
        state.counters["recording_MiB/s"] = mib / median(recording);
        state.counters["pump_MiB/s"] = mib / median(pump_only);
        state.counters["recording/bare"] = median(bare) / median(recording);
        state.counters["pump/bare"] = median(bare) / median(pump_only);
        double recording_worst = bare[0] / recording[0];
        double pump_worst = bare[0] / pump_only[0];
        for (std::size_t round = 1; round < bare.size(); ++round) {
            recording_worst = std::min(recording_worst, bare[round] / recording[round]);
            pump_worst = std::min(pump_worst, bare[round] / pump_only[round]);
        }
        state.counters["recording/bare_worst"] = recording_worst;
        state.counters["pump/bare_worst"] = pump_worst;
        state.counters["recorder_cpu_s"] = median(recorder_cpu);
        state.counters["recording_tail_ms"] = 1000 * median(recording_tail);
        state.counters["recording_cpu_s"] = median(recording_cpu);
        state.counters["pump_cpu_s"] = median(pump_cpu);
        state.counters["pump_tail_ms"] = 1000 * median(pump_tail);
        state.counters["bare_reader_wait_ms"] = median(bare_wait);
        state.counters["recording_reader_wait_ms"] = median(recording_wait);
        state.counters["pump_reader_wait_ms"] = median(pump_wait);
    }
    database.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

BENCHMARK(BM_PumpAgainstBareReadLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
