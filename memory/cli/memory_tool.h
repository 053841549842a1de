#pragma once

#include "memory/mcp/server.h"

#include <cstddef>

namespace quorvane::memory_tool {

// Longest input line the server reads into memory. A longer one is answered with a parse error
// and skipped up to its line feed, so one runaway message cannot exhaust the process's memory;
// the largest legitimate message (a 16 KiB body with its JSON escaping) is far below it.
inline constexpr std::size_t max_line_bytes = 16 * 1024 * 1024;

// The process entry: parses the words, runs serve or the other commands, returns the exit status.
int main(int argc, char** argv);

// The newline-delimited JSON-RPC loop over two file descriptors: 0 at the end of input, 1 after
// an input or output failure (reported on standard error).
int serve_stdio(mcp::ServerState& state, int in_fd, int out_fd);

} // namespace quorvane::memory_tool
