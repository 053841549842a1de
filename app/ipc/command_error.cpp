/*
 * Turns a core error into the code and message a page receives, copying the code so that it
 * outlives the error parameter.
 */
#include "app/ipc/command_error.h"

#include <utility>

namespace quorvane::ipc {

CommandError command_error_from_core(CoreError error)
{
    return CommandError { std::string(error.code()), error.display() };
}

nlohmann::json reject_json(CommandError error)
{
    nlohmann::json value = nlohmann::json::object();
    value["code"] = std::move(error.code);
    value["message"] = std::move(error.message);
    return value;
}

} // namespace quorvane::ipc
