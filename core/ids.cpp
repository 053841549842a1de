#include "core/ids.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fmt/format.h>
#include <mutex>
#include <random>
#include <sys/random.h>

namespace quorvane::ids {

namespace {

// The 42 counter bits of a UUIDv7: 12 in rand_a, then 30 at the top of rand_b.
constexpr std::uint64_t counter_bits = 42;
constexpr std::uint64_t counter_max = (std::uint64_t { 1 } << counter_bits) - 1;

// The kernel's generator keeps no state in the calling thread: OpenSSL's per-thread generators
// outlived their threads when a recorder or pump thread ended as the process exited.
void random_bytes(unsigned char* out, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = getrandom(out + got, count - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got == count)
        return;
    // getrandom only fails before the kernel's pool is ready or under a seccomp filter; ids then
    // stay unique through the counter and the clock, they are just easier to guess.
    static thread_local std::random_device device;
    for (std::size_t i = got; i < count; ++i)
        out[i] = static_cast<unsigned char>(device());
}

std::uint64_t random_u64()
{
    std::array<unsigned char, 8> bytes {};
    random_bytes(bytes.data(), bytes.size());
    std::uint64_t value = 0;
    for (unsigned char b : bytes)
        value = (value << 8) | b;
    return value;
}

struct Generator {
    std::mutex mutex;
    std::uint64_t last_ms = 0;
    std::uint64_t counter = 0;
};

Generator& generator()
{
    static Generator instance;
    return instance;
}

} // namespace

std::string new_id()
{
    auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    auto now_ms = static_cast<std::uint64_t>(std::max<std::int64_t>(0, now.time_since_epoch().count()));

    std::uint64_t ms = 0;
    std::uint64_t counter = 0;
    {
        Generator& g = generator();
        std::scoped_lock lock(g.mutex);
        if (now_ms > g.last_ms) {
            g.last_ms = now_ms;
            // Seeded below the top bit so a burst within one millisecond has room to count up.
            g.counter = random_u64() & (counter_max >> 1);
        } else if (g.counter < counter_max) {
            // Same millisecond, or the clock went back: keep counting so order is kept.
            ++g.counter;
        } else {
            // Counter exhausted: borrow the next millisecond, as RFC 9562 allows.
            ++g.last_ms;
            g.counter = random_u64() & (counter_max >> 1);
        }
        ms = g.last_ms & 0xFFFF'FFFF'FFFF;
        counter = g.counter;
    }

    std::uint32_t random_tail = static_cast<std::uint32_t>(random_u64());
    std::uint64_t high = (ms << 16) | (std::uint64_t { 0x7 } << 12) | (counter >> 30);
    std::uint64_t low = (std::uint64_t { 0x2 } << 62) | ((counter & 0x3FFF'FFFF) << 32) | random_tail;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
        low >> 48, low & 0xFFFF'FFFF'FFFF);
}

UtcTime now_utc()
{
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string format_timestamp(UtcTime time)
{
    auto day = std::chrono::floor<std::chrono::days>(time);
    std::chrono::year_month_day date { day };
    std::chrono::hh_mm_ss clock { std::chrono::floor<std::chrono::milliseconds>(time - day) };
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
        clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

std::string now_timestamp()
{
    return format_timestamp(now_utc());
}

} // namespace quorvane::ids
