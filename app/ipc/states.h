#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <unordered_map>

namespace quorvane::ipc {

// The managed states of the program, keyed by type: created once at start-up, never replaced
// or removed while the process runs (only their contents change). Safe to use from any thread.
class States {
public:
    // Stores the value; false when a value of that type is already registered (the earlier one
    // stays and the new one is released).
    template<typename T>
    bool manage(std::shared_ptr<T> value)
    {
        std::unique_lock lock(m_mutex);
        return m_values.try_emplace(std::type_index(typeid(T)), std::move(value)).second;
    }

    // The registered value, or null when that type was never registered.
    template<typename T>
    std::shared_ptr<T> find() const
    {
        std::shared_lock lock(m_mutex);
        auto it = m_values.find(std::type_index(typeid(T)));
        if (it == m_values.end())
            return nullptr;
        return std::static_pointer_cast<T>(it->second);
    }

private:
    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_values;
};

} // namespace quorvane::ipc
