#pragma once

namespace quorvane::app {

// Assembles the window shell with the program's callbacks and runs its event loop on the calling
// (main) thread until the program ends, then ends the process with its exit status; returns a
// non-zero status only when the program cannot start. Options: --automation lets
// WebKitWebDriver drive the window (end-to-end tests).
int run(int argc, char** argv);

} // namespace quorvane::app
