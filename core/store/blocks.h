#pragma once

#include "core/audit/event.h"
#include "core/error.h"
#include "core/store/sqlite.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Command blocks in the app database: the blocks rows, their output chunks in block_output and
// their full-text rows in blocks_fts. No function here takes a lock: callers hold the
// app-database lock for the whole call.
namespace quorvane::store::blocks {

enum class BlockState : std::uint8_t { running, finished, interrupted };

std::string_view to_string(BlockState state);
std::optional<BlockState> parse_block_state(std::string_view text);

// One blocks row as the program reads it (the output bookkeeping columns are not part of it).
struct Block {
    std::string id;
    std::string session_id;
    std::int64_t seq = 0;
    std::string command;
    std::string command_source; // "shell", "screen" or "unknown"
    std::string cwd;
    std::optional<std::string> git_branch;
    std::string started_at;
    std::optional<std::string> finished_at;
    std::optional<std::int64_t> exit_code;
    BlockState state = BlockState::running;
    bool interactive = false;
    std::int64_t output_bytes = 0;
    std::string actor_type;
    bool bookmarked = false;
    std::string status; // "active", "archived" or "deleted"
    std::string updated_at;
    std::optional<std::string> label;

    // The eighteen camelCase keys; optional fields as null.
    nlohmann::json serialize() const;
    bool operator==(const Block&) const = default;
};

// A message of a session's onBlock channel.
struct BlockEvent {
    enum class Kind : std::uint8_t { started, finished, cwd };
    Kind kind = Kind::cwd;
    std::uint64_t seq = 0;      // started, finished
    std::optional<Block> block; // started, finished
    std::string path;           // cwd

    static BlockEvent started(std::uint64_t seq, Block block) { return { Kind::started, seq, std::move(block), {} }; }
    static BlockEvent finished(std::uint64_t seq, Block block) { return { Kind::finished, seq, std::move(block), {} }; }
    static BlockEvent cwd(std::string path) { return { Kind::cwd, 0, std::nullopt, std::move(path) }; }

    // {"kind": "started"|"finished", "seq": n, "block": {...}} or {"kind": "cwd", "path": "..."}.
    nlohmann::json to_json() const;
    bool operator==(const BlockEvent&) const = default;
};

// Output is stored in pieces of this size; the tail ring has one piece per slot.
constexpr std::size_t output_piece_bytes = 65'536;
// Smallest effective output cap: one head piece and one tail slot.
constexpr std::uint64_t min_output_cap = 131'072;
// Longest label, in Unicode scalar values.
constexpr std::size_t max_label_chars = 80;

// A block's output read back: head in order, tail oldest piece first, and what lies between.
struct BlockOutput {
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> tail;
    std::int64_t omitted_bytes = 0;
    bool operator==(const BlockOutput&) const = default;
};

enum class Deleted : std::uint8_t { exclude, include };

// The block with this id, or none. `Deleted::exclude` hides soft-deleted blocks.
Result<std::optional<Block>> get(sqlite::Connection& connection, std::string_view id, Deleted deleted);

// The last `limit` ended (finished or interrupted) blocks of a session that are not deleted,
// oldest first.
Result<std::vector<Block>> ended_of_session(
    sqlite::Connection& connection, std::string_view session_id, std::int64_t limit);

// A row of the eighteen Block columns in table order. An unknown state or status text is a
// Database error "bad state" / "bad status"; a column of the wrong type is a Database error.
Result<Block> block_from_row(const sqlite::Statement& row);

// Start-up: every block still running becomes interrupted, finished now. Returns how many.
Result<std::int64_t> interrupt_running(sqlite::Connection& connection);

// Sets or clears (none, or blank after trimming) a block's label, audited as "block.label" in the
// same transaction. InvalidInput for more than 80 characters or control characters; NotFound
// "block {id}" for a missing or deleted block. Returns the label as stored.
Result<std::optional<std::string>> set_label(sqlite::Connection& connection, std::string_view id,
    std::optional<std::string_view> label, const audit::Actor& actor);

// Appends output under a cap (raised to 131,072 bytes): the first half in head pieces, the rest
// in a ring of tail slots overwritten in place. One transaction; NotFound "block {id}".
Result<void> append_output(
    sqlite::Connection& connection, std::string_view id, std::span<const std::uint8_t> bytes, std::uint64_t cap);
// The same for output that lies in several buffers, in order: written as if joined, without
// joining them (only a piece that spans two of them is put together).
Result<void> append_output_parts(sqlite::Connection& connection, std::string_view id,
    std::span<const std::span<const std::uint8_t>> parts, std::uint64_t cap);

// Head and tail of a block's stored output; NotFound "block {id}".
Result<BlockOutput> read_output(sqlite::Connection& connection, std::string_view id);

// "head": all head rows in order. "tail": the rows of the given slots in that order (a slot
// without a row adds nothing).
Result<std::vector<std::uint8_t>> read_part(sqlite::Connection& connection, std::string_view id, std::string_view part,
    std::span<const std::int64_t> slot_order);

// What the block recorder knows when a command starts.
struct NewBlock {
    std::string session_id;
    std::int64_t seq = 0;
    std::string command;
    std::string command_source;
    std::string cwd;
    std::optional<std::string> git_branch;
};

// Inserts a running block with its "command.run" audit entry (the command text itself is never
// audited, only its length) and reads it back, in one transaction. InvalidInput "a Block needs a
// session and a seq >= 1" for a blank session id or a seq below 1.
Result<Block> insert_running(sqlite::Connection& connection, const NewBlock& block);

// Closes a block that is still running (as interrupted or finished, with its exit code and
// interactive flag) and adds its full-text row from `index_text` (at most 1,048,576 characters
// kept), in one transaction. False when the block was no longer running: nothing is written.
Result<bool> close_running(sqlite::Connection& connection, std::string_view id, std::optional<std::int64_t> exit_code,
    BlockState state, bool interactive, std::string_view index_text);

// Longest full-text output of one block, in characters.
constexpr std::size_t max_index_chars = 1'048'576;

} // namespace quorvane::store::blocks
