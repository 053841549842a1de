/*
 * Builds the exit message with a null code first, so the key is present even without a code.
 */
#include "session/channel.h"

namespace quorvane::session {

SessionResult<void> send_exit(Channel& on_exit, std::optional<std::uint32_t> exit_code)
{
    nlohmann::json message = { { "code", nullptr } };
    if (exit_code)
        message["code"] = *exit_code;
    return on_exit.send_json(message);
}

} // namespace quorvane::session
