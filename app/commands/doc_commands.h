#pragma once

#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "core/error.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

// doc_read, doc_image, doc_stat, doc_is_dir and doc_pick: the document viewer's reads.
namespace quorvane::commands::doc_commands {

// A leading "~" or "~/" expanded with the home folder; the path must then be absolute
// (InvalidInput "the path must be absolute"). ".." stays; the file need not exist.
Result<std::filesystem::path> resolve_path(std::string_view text);

// A best-effort audit entry of the user (commands::audit_user_action).
void record_audit(app::AppState& state, std::string_view action, nlohmann::json details);

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::doc_commands
