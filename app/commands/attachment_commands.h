#pragma once

#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "core/error.h"
#include "core/ids.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

// save_attachment, pick_attachments and open_attachments_folder.
namespace quorvane::commands::attachment_commands {

// Pasted images are capped like the viewer's images.
inline constexpr std::size_t max_attachment_bytes = 26'214'400;

// The attachments folder of the data folder, created with its missing parents as 0700: it holds
// what the user pasted. Io on failure.
Result<std::filesystem::path> attachments_folder(const std::filesystem::path& data_dir);

// Stores a pasted image as attachments/YYYY-MM-DD/pasted-HHMMSS[-N].ext (UTC of `now`) without
// ever replacing a file, and answers its path. InvalidInput for the size and kind checks and
// "no free attachment name"; Io for file-system failures (a partly written file is removed).
Result<std::filesystem::path> save_image(
    const std::filesystem::path& data_dir, std::span<const std::uint8_t> bytes, ids::UtcTime now);

// A best-effort audit entry of the user (commands::audit_user_action).
void record_audit(app::AppState& state, std::string_view action, nlohmann::json details);

void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::attachment_commands
