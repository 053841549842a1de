#pragma once

#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "core/error.h"
#include "core/store/blocks.h"

#include <cstddef>
#include <string>
#include <string_view>

// The commands that act on a recorded block: label, bookmark, re-run and its output as text.
namespace quorvane::commands::block_commands {

// Longest text of the head and of the tail in a block_output_text reply; the rest is counted in
// omittedBytes. At the largest output cap the reply would otherwise build about 1 GiB of text
// and its JSON for the page.
inline constexpr std::size_t max_reply_part_bytes = 4 * 1024 * 1024;

// The block, or NotFound "block {}" when it does not exist or is deleted; takes and releases the
// database lock itself.
Result<store::blocks::Block> load_block(app::AppState& state, const std::string& id);

// The bytes block_rerun types into a session: the command, wrapped in bracketed paste when the
// terminal has mode 2004 on and the command has more than one line, then a carriage return.
// InvalidInput for a command holding control characters other than tab and line feed (terminal
// output can forge a stored command line), and "this command spans several lines; copy it
// instead" for a command of several lines without bracketed paste.
Result<std::string> rerun_input(std::string_view command, bool bracketed_paste);

// block_label, block_bookmark, block_rerun and block_output_text.
void register_commands(ipc::Dispatcher& dispatcher);

} // namespace quorvane::commands::block_commands
