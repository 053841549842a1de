#pragma once

namespace quorvane::host {

// Process-wide set-up before anything else runs: descriptors 0 to 2 that are not open are opened
// on /dev/null (so no file the program opens later becomes standard input or output), SIGPIPE is
// ignored (a write to a pipe whose reader is gone fails instead of ending the program; children
// get the default back), and the calling thread is named "main". Aborts when /dev/null cannot be
// opened.
void prepare_process();

} // namespace quorvane::host
