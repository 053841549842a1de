#pragma once

#include <chrono>
#include <thread>

namespace quorvane::testing_support {

// Polls `done` until it holds or `limit` has passed; true when it held. Each poll sleeps a little
// instead of only yielding: a loop that yields keeps a core busy, and on a two-core machine the
// threads it waits for then barely run.
template<typename Predicate>
bool wait_until(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace quorvane::testing_support
