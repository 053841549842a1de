#pragma once

#include "app/commands/block_commands.h"
#include "app/commands/terminal_commands.h"
#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "core/store/database.h"
#include "core/tests/support/temp_folder.h"
#include "core/tests/support/wait.h"
#include "session/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace quorvane::testing_support {

// The page in place of the window shell: keeps every channel message by channel id.
class RecordingPage final : public ipc::PageSink {
public:
    bool send_json(std::uint64_t id, std::string_view text) override
    {
        std::lock_guard lock(m_mutex);
        if (m_gone)
            return false;
        m_json[id].push_back(nlohmann::json::parse(text));
        m_changed.notify_all();
        return true;
    }
    bool send_bytes(std::uint64_t id, std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(m_mutex);
        if (m_gone)
            return false;
        m_bytes[id].append(bytes.begin(), bytes.end());
        m_messages[id] += 1;
        m_changed.notify_all();
        return true;
    }
    // A page that acknowledges paces the sessions shown on it; this one never acknowledges.
    bool acknowledges() const override { return acknowledging; }
    void go_away()
    {
        std::lock_guard lock(m_mutex);
        m_gone = true;
    }
    std::string bytes(std::uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        return m_bytes[id];
    }
    std::size_t byte_messages(std::uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        return m_messages[id];
    }
    std::vector<nlohmann::json> json(std::uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        return m_json[id];
    }
    // True once `done` holds, false after 30 s. `done` may look at state the page never hears
    // of (a detached session's ring), so it is also re-checked every few milliseconds.
    bool wait(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::unique_lock lock(m_mutex);
        for (;;) {
            lock.unlock();
            bool ok = done();
            lock.lock();
            if (ok)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::uint64_t, std::string> m_bytes;
    std::map<std::uint64_t, std::size_t> m_messages;
    std::map<std::uint64_t, std::vector<nlohmann::json>> m_json;
    bool m_gone = false;

public:
    std::atomic<bool> acknowledging { false };
};

// A program instance for command tests: a data folder with a migrated database and settings, the
// managed states, the dispatcher with the terminal and block commands, and a recording page. HOME
// points at an empty folder so the user's own startup files stay out of the shells.
class TestApp {
public:
    TestApp()
    {
        ::setenv("HOME", home().c_str(), 1);
        ::unsetenv("ZDOTDIR");
        std::filesystem::create_directories(home());
        auto db = store::database::open_app_database(m_data.path());
        EXPECT_TRUE(db) << (db ? "" : db.error().display());
        state = std::make_shared<app::AppState>(
            m_data.path(), "0.1.0-test", std::move(*db), settings::Settings::load(m_data.path() / "settings.jsonc"));
        states->manage(state);
        states->manage(terminals);
        states->manage(reattach);
        commands::terminal_commands::register_commands(dispatcher);
        commands::block_commands::register_commands(dispatcher);
    }

    ~TestApp()
    {
        terminals->close_all();
        for (const auto& replay : reattach->all())
            replay->lock()->channels.reset();
        wait_for_session_threads();
    }

    // The session threads are detached; a test ends only once every one of them has finished
    // (closed shells end their pumps), so none outlives the test's database or runs at exit.
    static void wait_for_session_threads()
    {
        bool ended = testing_support::wait_until([] {
            std::error_code ec;
            for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
                std::ifstream comm(task.path() / "comm");
                std::string name;
                std::getline(comm, name);
                if (name.starts_with("pty-read-") || name.starts_with("pty-fwd-"))
                    return false;
            }
            return true;
        });
        if (!ended)
            ADD_FAILURE() << "session threads still running";
    }

    std::filesystem::path home() const { return m_data.path() / "home"; }
    const std::filesystem::path& data_dir() const { return m_data.path(); }

    ipc::Reply call(const std::string& name, nlohmann::json args)
    {
        std::mutex mutex;
        std::condition_variable cv;
        std::optional<ipc::Reply> reply;
        ipc::Call c { name, std::move(args), states, page, ipc::Responder(name, [&](ipc::Reply r) {
                         std::lock_guard lock(mutex);
                         reply = std::move(r);
                         cv.notify_all();
                     }) };
        dispatcher.invoke_handler(std::move(c));
        std::unique_lock lock(mutex);
        EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return reply.has_value(); }));
        return reply ? *reply : ipc::Reply::rejection("no reply");
    }

    // Calls that must succeed: the JSON result.
    nlohmann::json ok(const std::string& name, nlohmann::json args)
    {
        auto reply = call(name, std::move(args));
        EXPECT_EQ(reply.kind(), ipc::Reply::Kind::json) << name << ": " << reply.rejection_value().dump();
        return reply.kind() == ipc::Reply::Kind::json ? reply.value() : nlohmann::json();
    }

    std::shared_ptr<app::AppState> state;
    std::shared_ptr<session::SessionRegistry> terminals = std::make_shared<session::SessionRegistry>();
    std::shared_ptr<commands::terminal_commands::ReattachRegistry> reattach
        = std::make_shared<commands::terminal_commands::ReattachRegistry>();
    std::shared_ptr<ipc::States> states = std::make_shared<ipc::States>();
    std::shared_ptr<RecordingPage> page = std::make_shared<RecordingPage>();
    ipc::Dispatcher dispatcher;

private:
    TempFolder m_data;
};

inline nlohmann::json channel(std::uint64_t id)
{
    return { { "__qvChannel", id } };
}

} // namespace quorvane::testing_support
