#pragma once

#include <fmt/format.h>

#include <string_view>
#include <utility>

// The one way our code reports what it cannot return: a failure it swallows so that the work goes
// on, or one that ends start-up before there is a window to show it in. Each report is one line
// on standard error, written whole so that lines from several threads do not interleave.
namespace quorvane::log {

// The program a line names. Code of the memory library names the memory tool wherever it runs,
// as the lines the agents' hooks and fold tools print always have.
enum class From { quorvane, memory_tool };

// Writes "quorvane: text" or "quorvane-memory: text" and a newline to standard error.
void warn(From from, std::string_view text);

template<typename... Args>
void warn(From from, fmt::format_string<Args...> format, Args&&... args)
{
    warn(from, std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

} // namespace quorvane::log
