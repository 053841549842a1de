#pragma once

#include <string_view>
#include <thread>

namespace quorvane {

// Names a thread for ps, top and debuggers: `prefix` and the start of `id`, cut to the 15 bytes
// Linux keeps of a thread's name ("pty-read-" and the start of a session id).
void name_thread(std::thread& thread, std::string_view prefix, std::string_view id = {});
// The same for the calling thread (the main thread, which no std::thread holds).
void name_this_thread(std::string_view name);

} // namespace quorvane
