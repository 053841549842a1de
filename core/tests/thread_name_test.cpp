#include "core/thread_name.h"

#include <gtest/gtest.h>

#include <future>
#include <pthread.h>
#include <string>

namespace {

std::string name_of(pthread_t thread)
{
    char name[16] = {};
    EXPECT_EQ(::pthread_getname_np(thread, name, sizeof name), 0);
    return name;
}

TEST(ThreadName, NamesAreCutToWhatLinuxKeeps)
{
    // The thread waits until it has been named, so that it is still there to be read.
    std::promise<void> named;
    std::thread thread([waited = named.get_future()] { waited.wait(); });
    quorvane::name_thread(thread, "pty-read-", "0123456789abcdef");
    EXPECT_EQ(name_of(thread.native_handle()), "pty-read-012345");
    named.set_value();
    thread.join();

    std::thread own([] {
        quorvane::name_this_thread("a-name-longer-than-fifteen");
        EXPECT_EQ(name_of(::pthread_self()), "a-name-longer-t");
    });
    own.join();
}

} // namespace
