#pragma once

#include "core/expected.h"

#include <expected>
#include <string>

namespace quorvane::updater {

// A step of a check, download or install: its value, or the failure's message as the status and
// the audit entry carry it.
template<typename T>
using Attempt = Expected<T, std::string>;

} // namespace quorvane::updater
