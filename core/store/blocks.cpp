#include "core/store/blocks.h"

namespace quorvane::store::blocks {

std::string_view to_string(BlockState state)
{
    switch (state) {
    case BlockState::running:
        return "running";
    case BlockState::finished:
        return "finished";
    case BlockState::interrupted:
        return "interrupted";
    }
    return "running";
}

std::optional<BlockState> parse_block_state(std::string_view text)
{
    if (text == "running")
        return BlockState::running;
    if (text == "finished")
        return BlockState::finished;
    if (text == "interrupted")
        return BlockState::interrupted;
    return std::nullopt;
}

nlohmann::json Block::serialize() const
{
    const auto optional = [](const auto& value) -> nlohmann::json {
        if (!value)
            return nullptr;
        return *value;
    };
    return {
        { "id", id },
        { "sessionId", session_id },
        { "seq", seq },
        { "command", command },
        { "commandSource", command_source },
        { "cwd", cwd },
        { "gitBranch", optional(git_branch) },
        { "startedAt", started_at },
        { "finishedAt", optional(finished_at) },
        { "exitCode", optional(exit_code) },
        { "state", to_string(state) },
        { "interactive", interactive },
        { "outputBytes", output_bytes },
        { "actorType", actor_type },
        { "bookmarked", bookmarked },
        { "status", status },
        { "updatedAt", updated_at },
        { "label", optional(label) },
    };
}

nlohmann::json BlockEvent::to_json() const
{
    if (kind == Kind::cwd)
        return { { "kind", "cwd" }, { "path", path } };
    return {
        { "kind", kind == Kind::started ? "started" : "finished" },
        { "seq", seq },
        { "block", block ? block->serialize() : nlohmann::json(nullptr) },
    };
}

} // namespace quorvane::store::blocks
