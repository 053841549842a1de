#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvane::app {
class AppState;
}

namespace quorvane::host {

enum class MemoryToolsState { installed, updated, current, not_bundled, failed };

// "installed", "updated", "current", "notBundled", "failed".
std::string_view to_string(MemoryToolsState state);

// What the start-up did about ~/.local/bin/quorvane-memory.
struct MemoryToolsOutcome {
    MemoryToolsState state;
    std::string reason; // failed only: the system's error text
    bool operator==(const MemoryToolsOutcome&) const = default;
};

// {"state": ...} and, for failed only, {"reason": ...}.
nlohmann::json to_json(const MemoryToolsOutcome& outcome);

// The news of the start-up step for the interface (managed state "news"): kept only when the
// tool was installed, updated or failed; emptied when the interface dismisses it.
class MemoryToolsNews {
public:
    explicit MemoryToolsNews(std::optional<MemoryToolsOutcome> news) : m_news(std::move(news)) { }
    std::optional<MemoryToolsOutcome> get() const
    {
        std::lock_guard lock(m_mutex);
        return m_news;
    }
    void dismiss()
    {
        std::lock_guard lock(m_mutex);
        m_news.reset();
    }

private:
    mutable std::mutex m_mutex;
    std::optional<MemoryToolsOutcome> m_news;
};

// Makes <home>/.local/bin/quorvane-memory a byte-for-byte copy of `source` (the quorvane-memory
// beside the running executable): installs it when missing, replaces it when it differs, leaves
// it when identical; notBundled when `source` is not a regular file. Installs, updates and
// failures are audited (system actor; a failure with outcome "error") on AppState's connection.
MemoryToolsOutcome refresh_memory_program(
    const std::filesystem::path& home, const std::filesystem::path& source, app::AppState& state);

// Copies `source` to a temporary file beside `target` (".quorvane-memory.<pid>.tmp"), makes it
// 0755 and renames it over the target, so a reader always sees a whole file. The error text is
// the system's.
std::optional<std::string> install_memory_program(
    const std::filesystem::path& source, const std::filesystem::path& target);

// Wraps the outcome for MemoryToolsNews: kept for installed, updated and failed.
std::optional<MemoryToolsOutcome> news_of(const MemoryToolsOutcome& outcome);

} // namespace quorvane::host
