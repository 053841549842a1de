// End-to-end throughput of a live session: a shell prints 100 MiB inside one command block, read
// through the whole output pump (scanner, block tracker, replay buffer, page channel, recorder),
// against a bare read loop over the same kind of pseudo-terminal.
#include "session/pty.h"
#include "session/registry.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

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

void BM_BareReadLoop(benchmark::State& state)
{
    std::uint64_t total = 0;
    for (auto _ : state) {
        auto pty = session::Pty::open({ 120, 40 });
        auto child = pty->spawn({ "/bin/sh", printer_args(), {}, "/" });
        pty->drop_secondary();
        auto reader = pty->clone_reader(*child);
        std::vector<std::uint8_t> buffer(session::read_piece_bytes);
        for (;;) {
            auto n = reader->read(buffer);
            if (!n || *n == 0)
                break;
            total += *n;
        }
        child->wait();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}

class CountingChannel final : public session::Channel {
public:
    session::SessionResult<void> send_json(const nlohmann::json&) override { return {}; }
    session::SessionResult<void> send_bytes(std::span<const std::uint8_t> bytes) override
    {
        bytes_seen += bytes.size();
        return {};
    }
    std::uint64_t page_generation() const override { return 1; }
    std::atomic<std::uint64_t> bytes_seen { 0 };
};

void BM_PumpWithRecording(benchmark::State& state)
{
    std::uint64_t total = 0;
    int run = 0;
    for (auto _ : state) {
        session::SessionRegistry registry;
        auto data = std::make_shared<CountingChannel>();
        auto other = std::make_shared<CountingChannel>();
        auto replay = std::make_shared<session::ReplayBuffer>(session::SessionChannels { data, other, other }, 0);
        std::mutex mutex;
        std::condition_variable done;
        bool ended = false;
        std::uint64_t recorded = 0;

        session::SpawnOptions options;
        options.shell = "/bin/sh";
        options.args = printer_args();
        options.app_version = "bench";
        session::PumpContext context;
        context.session_id = "bench-" + std::to_string(run++);
        context.replay = replay;
        context.record_blocks = [&](std::vector<blocks::TrackerEvent> events) {
            for (const auto& event : events)
                if (auto* output = std::get_if<blocks::Output>(&event))
                    recorded += output->bytes.size();
        };
        context.end_session = [&](std::optional<std::uint32_t>) {
            std::lock_guard lock(mutex);
            ended = true;
            done.notify_all();
        };
        if (!session::Session::spawn(registry, context.session_id, std::move(options), std::move(context))) {
            state.SkipWithError("spawn failed");
            return;
        }
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return ended; });
        total += data->bytes_seen.load();
        benchmark::DoNotOptimize(recorded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}

BENCHMARK(BM_BareReadLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PumpWithRecording)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
