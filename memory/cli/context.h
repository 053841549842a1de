#pragma once

#include <filesystem>

namespace quorvane::cli {

// What every command-line command gets from the entry: the home folder, the current folder
// ("/" when it cannot be read) and the memory.db path. Detecting creates and opens nothing.
struct CliContext {
    std::filesystem::path home;
    std::filesystem::path cwd;
    std::filesystem::path db_path;

    static CliContext detect();
};

} // namespace quorvane::cli
