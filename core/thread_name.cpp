#include "core/thread_name.h"

#include <algorithm>
#include <string>

#include <pthread.h>

namespace quorvane {

void name_thread(std::thread& thread, std::string_view prefix, std::string_view id)
{
    std::string name = std::string(prefix) + std::string(id);
    name.resize(std::min<std::size_t>(name.size(), 15));
    ::pthread_setname_np(thread.native_handle(), name.c_str());
}

} // namespace quorvane
