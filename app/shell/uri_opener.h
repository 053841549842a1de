#pragma once

#include <string>

namespace quorvane::shell {

// Opens a URI with the desktop's default handler for it (GIO). A file or folder must be given as
// a "file://" URI: GIO refuses a bare path with "Operation not supported". False with GIO's
// message in `error` when nothing could be started.
bool open_with_default_handler(const std::string& uri, std::string& error);

} // namespace quorvane::shell
