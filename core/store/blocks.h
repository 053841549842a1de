#pragma once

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
    std::uint64_t seq = 0;     // started, finished
    std::optional<Block> block; // started, finished
    std::string path;           // cwd

    static BlockEvent started(std::uint64_t seq, Block block) { return { Kind::started, seq, std::move(block), {} }; }
    static BlockEvent finished(std::uint64_t seq, Block block) { return { Kind::finished, seq, std::move(block), {} }; }
    static BlockEvent cwd(std::string path) { return { Kind::cwd, 0, std::nullopt, std::move(path) }; }

    // {"kind": "started"|"finished", "seq": n, "block": {...}} or {"kind": "cwd", "path": "..."}.
    nlohmann::json to_json() const;
    bool operator==(const BlockEvent&) const = default;
};

} // namespace quorvane::store::blocks
