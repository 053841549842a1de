#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace quorvane::ipc {

// The process-wide async runtime of the asynchronous commands: a worker pool (one thread per
// online processor) and a separate blocking pool for work that may wait long (native dialogs, key
// derivation, child processes), so that a waiting task never holds a worker, and the command
// thread, which runs its tasks one at a time in the order they were started. Created on first
// use; lives until the process ends.
class AsyncRuntime {
public:
    static AsyncRuntime& get();

    // Starts a task on the worker pool without waiting for it.
    void spawn(std::function<void()> task);
    // Starts blocking work on the blocking pool without waiting for it.
    void spawn_blocking(std::function<void()> task);
    // Queues a task on the command thread; it runs after every task queued there before it.
    void spawn_ordered(std::function<void()> task);

    // Runs `work` on the blocking pool; the future holds its result (or its exception).
    template<typename F>
    auto run_blocking(F&& work) -> std::future<std::invoke_result_t<F>>
    {
        using R = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(work));
        auto future = task->get_future();
        spawn_blocking([task] { (*task)(); });
        return future;
    }

    AsyncRuntime(const AsyncRuntime&) = delete;
    AsyncRuntime& operator=(const AsyncRuntime&) = delete;

private:
    AsyncRuntime();
    ~AsyncRuntime();
    struct Pools;
    std::unique_ptr<Pools> m_pools;
};

} // namespace quorvane::ipc
