#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/identity.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The twelve fold tools an agent in a fold member's pane gets from its MCP server: the catalogue
// it announces and the one entry point that runs a call (the MCP server routes to it).
namespace quorvane::fold::tools {

// One audit row read for fold_next's news.
struct NewsItem {
    std::string ts;
    std::string actor;
    std::string action;
    nlohmann::json details; // null when the column is NULL or not JSON
};

// The tool entries {name, description, inputSchema}, in catalogue order.
nlohmann::json fold_tool_catalog();

// Runs one fold tool for the pane's member: refused without a fold context or for someone who is
// not an active member; marks the member busy (no audit entry) before anything else runs.
MemoryResult<nlohmann::json> call_fold_tool(store::sqlite::Connection& conn, const Identity& identity,
    const std::optional<FoldContext>& context, std::string_view name, const nlohmann::json& arguments);

// "seq" as a positive integer; invalid-input "missing 'seq' (the task number)".
MemoryResult<std::int64_t> required_seq(const nlohmann::json& arguments);
// The string under `key`; invalid-input "missing '{key}'".
MemoryResult<std::string> required_str(const nlohmann::json& arguments, std::string_view key);
// "The user" for the user's actor ids, the id itself otherwise.
std::string actor_label(std::string_view actor_id);
MemoryResult<NewsItem> news_from_row(const store::sqlite::Statement& row);
// Input schema with the seq and one required text property.
nlohmann::json schema(const nlohmann::json& seq_property, std::string_view name, std::string_view description);

} // namespace quorvane::fold::tools
