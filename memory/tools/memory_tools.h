#pragma once

#include "core/store/sqlite.h"
#include "memory/error.h"
#include "memory/identity.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace quorvane::tools {

// ["note","decision","todo","handoff","fact","question"].
nlohmann::json kind_enum();
// The five filter properties of memory_list and memory_search.
nlohmann::json filter_properties();
// The nine memory tools as tools/list shows them, built anew on each call.
nlohmann::json memory_tool_list();
// The trimmed string member "id", or invalid-input "missing 'id'".
MemoryResult<std::string> required_id(const nlohmann::json& args);
// Runs one memory tool by exact name; any other name is invalid-input "unknown tool '{}'".
MemoryResult<nlohmann::json> call_memory_tool(
    store::sqlite::Connection& db, const Identity& identity, std::string_view name, const nlohmann::json& args);
// Names the fold tools answer: "fold_..." and "task_..." (at least five characters) and "plan_write".
bool is_fold_tool(std::string_view name);
// The tools/call result: the value's compact JSON, or "code: display" with isError true.
nlohmann::json tool_result(const MemoryResult<nlohmann::json>& outcome);

} // namespace quorvane::tools
