#pragma once

#include "core/store/database.h"
#include "session/blocks/recorder.h"

#include <memory>
#include <mutex>

namespace quorvane::session::testing {

// The app database as the application holds it: one connection behind one lock. `access()` is
// what the block recorder is given; after `close()` it reports the application gone.
class TestDatabase {
public:
    explicit TestDatabase(store::sqlite::Connection connection)
        : m_shared(std::make_shared<Shared>(std::move(connection)))
    {
    }

    blocks::WithDatabase access() const
    {
        return [weak = std::weak_ptr<Shared>(m_shared)](const std::function<void(store::sqlite::Connection&)>& work) {
            const auto shared = weak.lock();
            if (!shared)
                return false;
            std::lock_guard lock(shared->mutex);
            work(shared->connection);
            return true;
        };
    }

    // Runs `work` under the lock, as a command handler would.
    template<typename Work>
    auto with(Work&& work)
    {
        std::lock_guard lock(m_shared->mutex);
        return work(m_shared->connection);
    }

    void close() { m_shared.reset(); }

private:
    struct Shared {
        explicit Shared(store::sqlite::Connection c) : connection(std::move(c)) { }
        std::mutex mutex;
        store::sqlite::Connection connection;
    };
    std::shared_ptr<Shared> m_shared;
};

} // namespace quorvane::session::testing
