/*
 * Builds the prefixed line in one buffer so that a single fwrite hands over the whole report.
 */
#include "core/log.h"

#include <cstdio>
#include <string>

namespace quorvane::log {

void warn(From from, std::string_view text)
{
    std::string line = from == From::memory_tool ? "quorvane-memory: " : "quorvane: ";
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace quorvane::log
