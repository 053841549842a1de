#pragma once

#include "core/expected.h"

#include <expected>
#include <string>

namespace quorvane::app {

// A step of the application that fails with a message, not a code: an update's check, download
// or install (the message as the status and the audit entry carry it), or a question to PAM (the
// stack's own text). Handlers turn it into their reply.
template<typename T>
using Attempt = Expected<T, std::string>;

} // namespace quorvane::app
