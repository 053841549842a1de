#include "app/ipc/runtime.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

namespace quorvane::ipc {

namespace {

// Blocking work is mostly a person in front of a dialog or a child process; a few threads
// beyond the processor count keep one slow task from queueing the others behind it.
constexpr std::size_t min_blocking_threads = 8;

std::size_t worker_count()
{
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

} // namespace

struct AsyncRuntime::Pools {
    asio::thread_pool workers { worker_count() };
    asio::thread_pool blocking { std::max(min_blocking_threads, worker_count()) };
    // One thread: its tasks keep the order in which they were queued.
    asio::thread_pool ordered { 1 };
};

AsyncRuntime::AsyncRuntime() : m_pools(std::make_unique<Pools>()) { }

AsyncRuntime::~AsyncRuntime() = default;

AsyncRuntime& AsyncRuntime::get()
{
    // Never destroyed: a task still waiting on a dialog at exit must not hold up the process
    // while static destructors join the pools.
    static AsyncRuntime* runtime = new AsyncRuntime();
    return *runtime;
}

void AsyncRuntime::spawn(std::function<void()> task)
{
    asio::post(m_pools->workers, std::move(task));
}

void AsyncRuntime::spawn_blocking(std::function<void()> task)
{
    asio::post(m_pools->blocking, std::move(task));
}

void AsyncRuntime::spawn_ordered(std::function<void()> task)
{
    asio::post(m_pools->ordered, std::move(task));
}

} // namespace quorvane::ipc
