#include "core/complete/once_per_run.h"

#include <mutex>
#include <unordered_set>

namespace quorvane::complete {

bool once_per_run(const std::string& key)
{
    // Leaked on purpose: a command thread may still ask while static destructors run at exit.
    static auto* seen = new std::unordered_set<std::string>();
    static std::mutex lock;
    std::lock_guard guard(lock);
    return seen->insert(key).second;
}

} // namespace quorvane::complete
