#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::host {

// Starts `program` with `args` (argv[0] included) in a session of its own, with the default
// SIGPIPE action and an empty signal mask, its standard streams inherited. True when the program
// was started (its exec succeeded); nothing is awaited or read.
bool spawn_detached(const std::filesystem::path& program, const std::vector<std::string>& args);

// The running executable (/proc/self/exe); empty when it cannot be read.
std::filesystem::path current_executable();

} // namespace quorvane::host
