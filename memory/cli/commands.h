#pragma once

#include "core/store/sqlite.h"
#include "memory/agents/agent_config.h"
#include "memory/cli/args.h"
#include "memory/cli/context.h"
#include "memory/cli/output.h"
#include "memory/entries.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The commands of quorvane-memory other than serve: install, uninstall, status, the memory
// commands, fold, version and help. Every line goes to the output, error lines included.
namespace quorvane::cli {

// Runs the command and answers the exit status: 0, or 1 after the error line was printed.
int run(const CliCommand& command, const CliContext& context, Output& out);

// "quorvane-memory 0.1.5 (schema 8)": the desktop program reads the number after "(schema ".
std::string version_line();
// The tagline, an empty line and the usage text.
std::string help_text();

// The entries in the text layout (head line, up to three body lines, meta line) or as a pretty
// JSON array whose members keep their declared order.
MemoryResult<void> print_entries(Output& out, const std::vector<MemoryEntry>& entries, bool json);

// (workspace, number of active entries), the most recently changed workspace first.
MemoryResult<std::vector<std::pair<std::string, std::int64_t>>> status(store::sqlite::Connection& conn);

// Audits a registration change as the local user in a transaction of its own. A failure is
// printed as an error line and is not the command's failure: the file change stays made.
void audit_config_change(const std::filesystem::path& db_path, std::string_view action, fold::AgentKind agent,
    agent_config::ConfigChange change, Output& out);

// Prints the error line; a failure to print it is ignored.
void print_error(Output& out, const MemoryError& error);

} // namespace quorvane::cli
