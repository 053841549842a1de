#pragma once

#include "core/error.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quorvane::ipc {

// What a command answers when it fails on its own account. `code` is a short kebab-case word of
// the error type it came from; `message` is complete and ready to show (the page never branches
// on the code).
struct CommandError {
    std::string code;
    std::string message;

    bool operator==(const CommandError&) const = default;
};

// Code by the error's kind ("database", "json", "invalid-input", "not-found", "io",
// "migration"); message is the error's display text.
CommandError command_error_from_core(CoreError error);

// The rejection value the page receives: {"code": ..., "message": ...} and nothing else.
nlohmann::json reject_json(CommandError error);

} // namespace quorvane::ipc
