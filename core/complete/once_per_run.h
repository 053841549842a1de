#pragma once

#include <string>

namespace quorvane::complete {

// True the first time `key` is offered in this program run, false every later time. Process-wide
// and thread-safe: used to audit a recurring read (a generator, the shell history) once per run.
bool once_per_run(const std::string& key);

} // namespace quorvane::complete
