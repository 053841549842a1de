/*
 * Exercises the dispatcher's lookup of commands by name and the ways a handler can run and answer.
 * Tests register small handlers, pass a Call to invoke_handler and read the answer from a
 * ReplyBox, which the call's Responder fills from whatever thread it runs on. The threading tests
 * hold one handler on a condition variable and look at which other commands still get through.
 * Such a box has to outlive its call, because the Responder keeps a pointer to it.
 */
#include "app/ipc/dispatcher.h"

#include "app/ipc/args.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::ipc {
namespace {

// Collects the one reply of a call, which may arrive from another thread.
class ReplyBox {
public:
    Responder responder(std::string command)
    {
        // The lambda captures this, so the box must stay in place until the reply has arrived.
        return Responder(std::move(command), [this](Reply reply) {
            std::lock_guard lock(m_mutex);
            m_replies.push_back(std::move(reply));
            // Notifying with the mutex held keeps the waiting thread from returning, and from
            // destroying the box, before notify_all is done.
            m_changed.notify_all();
        });
    }

    Reply wait()
    {
        std::unique_lock lock(m_mutex);
        bool arrived = m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return !m_replies.empty(); });
        EXPECT_TRUE(arrived) << "no reply within 10 s";
        // On a timeout a made-up rejection is returned, so the caller's checks on the reply fail
        // instead of reading an empty vector.
        return arrived ? m_replies.front() : Reply::rejection("no reply");
    }

    std::size_t count()
    {
        std::lock_guard lock(m_mutex);
        return m_replies.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Reply> m_replies;
};

// Runs one command from start to finish: builds a Call with fresh states and no page, hands it
// over, and blocks until the reply is in. The count taken afterwards catches a second reply that
// has arrived by then. `handled` receives what invoke_handler returned, which is false for a name
// nobody registered.
Reply call(const Dispatcher& dispatcher, std::string name, Body args, bool* handled = nullptr)
{
    ReplyBox box;
    Call c { name, std::move(args), std::make_shared<States>(), nullptr, box.responder(name) };
    bool h = dispatcher.invoke_handler(std::move(c));
    if (handled)
        *handled = h;
    Reply reply = box.wait();
    EXPECT_EQ(box.count(), 1u);
    return reply;
}

TEST(Dispatcher, UnknownOrUnservedNameIsRejectedNotFound)
{
    Dispatcher dispatcher;
    for (std::string name : { "App_info", "app_info", "no_such" }) {
        // Starts as true so that the check below proves the dispatcher really answered false.
        bool handled = true;
        Reply reply = call(dispatcher, name, nlohmann::json::object(), &handled);
        EXPECT_FALSE(handled);
        ASSERT_EQ(reply.kind(), Reply::Kind::rejection);
        EXPECT_EQ(reply.rejection_text(), "Command " + name + " not found");
    }
}

TEST(Dispatcher, OnlyTheExactNameIsServed)
{
    Dispatcher dispatcher;
    ASSERT_TRUE(dispatcher.add_sync("app_info", [](Call&) { return Reply::null(); }));
    ASSERT_TRUE(dispatcher.add_sync("window_set_capture_protected", [](Call&) { return Reply::null(); }));
    // Near misses of the two registered names: one letter short, another case, a trailing space,
    // one character too many, and the empty name.
    for (std::string name :
        { "app_inf", "App_info", "app_info ", "", "window_set_capture_protected_", "aaaaaaaaaaaaaaaaaaaaa" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dispatcher.has(name));
        bool handled = true;
        Reply reply = call(dispatcher, name, nlohmann::json::object(), &handled);
        EXPECT_FALSE(handled);
        EXPECT_EQ(reply.rejection_text(), "Command " + name + " not found");
    }
    // A null reply still counts as kind json, so a command without a result is told apart from a
    // rejection.
    EXPECT_EQ(call(dispatcher, "app_info", nlohmann::json::object()).kind(), Reply::Kind::json);
}

TEST(Dispatcher, RegistersEachNameOnceAndListsThemInOrder)
{
    Dispatcher dispatcher;
    auto handler = [](Call&) { return Reply::null(); };
    EXPECT_TRUE(dispatcher.add_sync("doc_read", handler));
    EXPECT_TRUE(dispatcher.add_sync("app_info", handler));
    // A taken name is refused whichever way it is added again, and a SyncHandler with no function
    // in it is refused too. The refusals leave no trace: size stays 2 and block_label is not
    // found.
    EXPECT_FALSE(dispatcher.add_sync("app_info", handler));
    EXPECT_FALSE(dispatcher.add_inline("app_info", handler));
    EXPECT_FALSE(dispatcher.add_sync("block_label", SyncHandler {}));
    EXPECT_TRUE(dispatcher.has("app_info"));
    EXPECT_FALSE(dispatcher.has("block_label"));
    EXPECT_EQ(dispatcher.size(), 2u);
    // The list is sorted by name, not by time of registration: doc_read was added first but comes
    // second.
    EXPECT_EQ(dispatcher.names(), (std::vector<std::string_view> { "app_info", "doc_read" }));
}

TEST(Dispatcher, ThrowingHandlerStillRepliesOnce)
{
    Dispatcher dispatcher;
    // The exception has to be turned into an error reply with code "internal"; if it were lost,
    // the caller would wait for an answer that does not come.
    ASSERT_TRUE(dispatcher.add_sync("doc_read", [](Call&) -> Reply { throw std::runtime_error("boom"); }));
    Reply reply = call(dispatcher, "doc_read", nlohmann::json::object());
    ASSERT_EQ(reply.kind(), Reply::Kind::error);
    EXPECT_EQ(reply.command_error().code, "internal");
}

TEST(Dispatcher, HandlerThatDropsItsResponderIsRejected)
{
    Dispatcher dispatcher;
    // The handler takes the Call by value and returns without answering, so the Responder is
    // destroyed with it. That destruction has to produce the rejection checked below.
    ASSERT_TRUE(dispatcher.add("doc_stat", [](Call) {}));
    Reply reply = call(dispatcher, "doc_stat", nlohmann::json::object());
    ASSERT_EQ(reply.kind(), Reply::Kind::rejection);
    EXPECT_EQ(reply.rejection_text(), "command doc_stat ended without a reply");
}

TEST(Dispatcher, SyncCommandsRunInOrderOffTheCallingThreadBesideInlineOnes)
{
    Dispatcher dispatcher;
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    std::vector<std::string> ran;
    const auto caller = std::this_thread::get_id();
    // The first call waits, as a command does on a database another process holds.
    ASSERT_TRUE(dispatcher.add_sync("audit_record", [&](Call& c) {
        EXPECT_NE(std::this_thread::get_id(), caller);
        std::unique_lock lock(mutex);
        // Waiting gives up the mutex, so the test can set `release`. Were this handler run on the
        // calling thread, invoke_handler would block here and the test could not reach the line
        // that releases it.
        cv.wait(lock, [&] { return release; });
        ran.push_back(c.name);
        return Reply::json("recorded");
    }));
    ASSERT_TRUE(dispatcher.add_sync("audit_recent", [&](Call& c) {
        std::lock_guard lock(mutex);
        ran.push_back(c.name);
        return Reply::json("recent");
    }));
    ASSERT_TRUE(dispatcher.add_inline("terminal_write", [&](Call&) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        return Reply::json("written");
    }));
    auto states = std::make_shared<States>();
    ReplyBox recorded, recent, written;
    EXPECT_TRUE(dispatcher.invoke_handler(
        Call { "audit_record", nlohmann::json::object(), states, nullptr, recorded.responder("audit_record") }));
    EXPECT_TRUE(dispatcher.invoke_handler(
        Call { "audit_recent", nlohmann::json::object(), states, nullptr, recent.responder("audit_recent") }));
    EXPECT_TRUE(dispatcher.invoke_handler(
        Call { "terminal_write", nlohmann::json::object(), states, nullptr, written.responder("terminal_write") }));
    EXPECT_EQ(written.wait().value(), "written");
    // The inline command has answered while the first sync command is still held, and the second,
    // queued behind it, has not replied either.
    EXPECT_EQ(recorded.count() + recent.count(), 0u);
    {
        std::lock_guard lock(mutex);
        // Set under the mutex so that the handler cannot miss the change between testing its
        // condition and going to sleep.
        release = true;
    }
    cv.notify_all();
    EXPECT_EQ(recent.wait().value(), "recent");
    EXPECT_EQ(recorded.wait().value(), "recorded");
    std::lock_guard lock(mutex);
    // Both handlers append their own name, so this shows that the later call waited for the
    // earlier one to finish.
    EXPECT_EQ(ran, (std::vector<std::string> { "audit_record", "audit_recent" }));
}

TEST(Dispatcher, AsyncCommandsMayReplyInAnyOrder)
{
    Dispatcher dispatcher;
    std::mutex mutex;
    std::condition_variable cv;
    bool release_first = false;
    ASSERT_TRUE(dispatcher.add_async("doc_pick", [&](Call& c) {
        // The same command plays both parts: with "first" set it blocks until released, and
        // without the key value() falls back to false and it answers at once.
        if (std::get<nlohmann::json>(c.args).value("first", false)) {
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return release_first; });
            return Reply::json("first");
        }
        return Reply::json("second");
    }));
    ReplyBox first, second;
    auto states = std::make_shared<States>();
    EXPECT_TRUE(dispatcher.invoke_handler(
        Call { "doc_pick", nlohmann::json { { "first", true } }, states, nullptr, first.responder("doc_pick") }));
    EXPECT_TRUE(dispatcher.invoke_handler(
        Call { "doc_pick", nlohmann::json::object(), states, nullptr, second.responder("doc_pick") }));
    // The second call gets its answer while the first is still blocked, which could not happen if
    // async commands shared one queue as sync ones do.
    EXPECT_EQ(second.wait().value(), "second");
    EXPECT_EQ(first.count(), 0u);
    {
        std::lock_guard lock(mutex);
        release_first = true;
    }
    cv.notify_all();
    EXPECT_EQ(first.wait().value(), "first");
}

} // namespace
} // namespace quorvane::ipc
