// End-to-end throughput of a live session: a shell prints 100 MiB inside one command block, read
// through the whole output pump (scanner, block tracker, replay buffer, page channel, recorder),
// against a bare read loop over the same kind of pseudo-terminal.
#include "core/store/database.h"
#include "core/store/sessions.h"
#include "session/blocks/recorder.h"
#include "session/pty.h"
#include "session/registry.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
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

// A real database file, as the program keeps it, for the recorder to write the block into.
std::shared_ptr<store::database::SharedConnection> open_database(const std::filesystem::path& dir)
{
    auto db = store::database::open_app_database(dir);
    if (!db)
        return nullptr;
    return std::make_shared<store::database::SharedConnection>(std::move(*db));
}

// Argument 1: the block recorder writes the block into the database; 0: the pump alone.
void BM_Pump(benchmark::State& state)
{
    const bool record = state.range(0) != 0;
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-pump-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    auto database = open_database(dir);
    if (!database) {
        state.SkipWithError("could not open the database");
        return;
    }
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
            if (record)
                recorder->record(std::move(events));
        };
        context.end_session = [&, id = context.session_id](std::optional<std::uint32_t> code) {
            {
                auto db = database->lock();
                (void)store::sessions::end_session(*db, id, code ? std::optional<std::int64_t>(*code) : std::nullopt);
            }
            std::lock_guard lock(mutex);
            ended = true;
            done.notify_all();
        };
        const std::string id = context.session_id;
        auto spawned = session::Session::spawn(registry, id, std::move(options), std::move(context));
        if (!spawned) {
            state.SkipWithError(spawned.error().message().c_str());
            return;
        }
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return ended; });
        total += data->bytes_seen.load();
        if (record && recorded < output_bytes) {
            state.SkipWithError("the block did not record the whole output");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
    database.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

BENCHMARK(BM_BareReadLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Pump)->ArgName("recording")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
