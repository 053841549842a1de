/*
 * Joins a prefix and an id into one thread name and sets it through pthreads, for a given thread
 * or for the calling one.
 */
#include "core/thread_name.h"

#include <algorithm>
#include <string>

#include <pthread.h>

namespace quorvane {

namespace {

void set_name(pthread_t thread, std::string_view prefix, std::string_view id)
{
    std::string name = std::string(prefix) + std::string(id);
    // Linux refuses a longer name outright instead of cutting it; its limit of 16 bytes includes
    // the terminating zero.
    name.resize(std::min<std::size_t>(name.size(), 15));
    ::pthread_setname_np(thread, name.c_str());
}

} // namespace

void name_thread(std::thread& thread, std::string_view prefix, std::string_view id)
{
    set_name(thread.native_handle(), prefix, id);
}

void name_this_thread(std::string_view name)
{
    set_name(::pthread_self(), name, {});
}

} // namespace quorvane
