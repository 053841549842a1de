/*
 * Runs command modules against a real database and settings file, with scripted answers in place
 * of the desktop. SetUp makes a temporary folder, opens the database in it, shares the state and
 * the platform through States and registers the modules. Tests then go through call, on which
 * value and error build by checking the kind of reply, while audit_count reads the same database
 * under its lock.
 */
#pragma once

#include "app/commands/attachment_commands.h"
#include "app/commands/audit_commands.h"
#include "app/commands/audit_export_commands.h"
#include "app/commands/complete_commands.h"
#include "app/commands/core_served_commands.h"
#include "app/commands/doc_commands.h"
#include "app/commands/settings_commands.h"
#include "app/commands/ui_state_commands.h"
#include "app/host/platform.h"
#include "app/ipc/dispatcher.h"
#include "app/state.h"
#include "core/store/database.h"

#include <chrono>
#include <fmt/format.h>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <span>
#include <unistd.h>

namespace quorvane::testing_support {

// Dialogs and opener that answer what the test scripted, and remember what they were asked.
class ScriptedPlatform : public host::Platform {
public:
    // Scripted answers are read at each request and stay in force until a test changes them.
    std::optional<std::filesystem::path> next_open_file;
    std::vector<std::filesystem::path> next_open_files;
    std::optional<std::filesystem::path> next_save_file;
    // When set, open_uri fails with this text.
    std::optional<std::string> open_uri_error;
    // What set_capture_protected answers; `capture_error` goes with `failed`.
    host::CaptureChange capture_answer = host::CaptureChange::done;
    std::string capture_error;

    // Held while a request is recorded; the tests read the lists after the command's reply has
    // arrived.
    std::mutex mutex;
    std::vector<std::string> opened_uris;
    std::vector<host::FileDialogOptions> open_requests;
    std::vector<host::FileDialogOptions> save_requests;

    // Events and channel data for the page are dropped, so these tests see only a command's reply.
    void emit(std::string_view, std::string_view) override { }
    void send_channel_json(std::uint64_t, std::string_view) override { }
    void send_channel_bytes(std::uint64_t, std::span<const std::uint8_t>) override { }
    void exit(int) override { }
    void set_restart_on_exit() override { }
    // A function that must not return cannot be an empty stub, so reaching it ends the test
    // process.
    [[noreturn]] void restart() override { std::abort(); }
    [[noreturn]] void end_process(int) override { std::abort(); }
    std::optional<std::filesystem::path> open_file(const host::FileDialogOptions& options) override
    {
        std::lock_guard lock(mutex);
        open_requests.push_back(options);
        return next_open_file;
    }
    // Keeps no record of the options, unlike open_file.
    std::vector<std::filesystem::path> open_files(const host::FileDialogOptions&) override { return next_open_files; }
    std::optional<std::filesystem::path> save_file(const host::FileDialogOptions& options) override
    {
        std::lock_guard lock(mutex);
        save_requests.push_back(options);
        return next_save_file;
    }
    bool open_uri(const std::string& uri, std::string& error) override
    {
        std::lock_guard lock(mutex);
        // Recorded before the scripted error is looked at, so a failed opening is in the list too.
        opened_uris.push_back(uri);
        if (open_uri_error) {
            error = *open_uri_error;
            return false;
        }
        return true;
    }
    void request_attention() override { }
    host::CaptureChange set_capture_protected(bool, std::string& error) override
    {
        std::lock_guard lock(mutex);
        // The error text is touched only for a failed change; the other answers leave the caller's
        // string as it was.
        if (capture_answer == host::CaptureChange::failed)
            error = capture_error;
        return capture_answer;
    }
};

// Every command module of the core's families behind one dispatcher, over a real quorvane.db and
// settings file in a temporary data folder.
class CommandTest : public testing::Test {
public:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer;
        // afterwards pattern holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-cmd-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_data = pattern;
        // Runs before the database is opened and the settings are loaded, so a derived test can
        // put its own files there first.
        before_start(m_data);
        auto db = store::database::open_app_database(m_data);
        ASSERT_TRUE(db) << db.error().display();
        m_state = std::make_shared<app::AppState>(
            m_data, "0.1.0-test", std::move(*db), settings::Settings::load(m_data / "settings.jsonc"));
        m_states = std::make_shared<ipc::States>();
        m_states->manage<app::AppState>(m_state);
        // The same object stays reachable as m_platform, which lets a test script answers after
        // SetUp.
        m_states->manage<host::Platform>(m_platform);
        commands::ui_state_commands::register_commands(m_dispatcher);
        commands::audit_commands::register_commands(m_dispatcher);
        commands::audit_export_commands::register_commands(m_dispatcher);
        commands::settings_commands::register_commands(m_dispatcher);
        commands::complete_commands::register_commands(m_dispatcher);
        commands::doc_commands::register_commands(m_dispatcher);
        commands::attachment_commands::register_commands(m_dispatcher);
        commands::core_served_commands::register_commands(m_dispatcher);
    }
    // What the data folder holds before the program starts on it.
    virtual void before_start(const std::filesystem::path&) { }

    void TearDown() override
    {
        m_state.reset();
        // The error code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_data, ignored);
    }

    // Calls a command by name the way the page does and waits for its one reply.
    ipc::Reply call(const std::string& name, ipc::Body args = nlohmann::json::object())
    {
        // Shared with the reply callback, because a reply that comes after the wait has timed out
        // must still find a live box.
        struct Box {
            std::mutex mutex;
            std::condition_variable changed;
            std::optional<ipc::Reply> reply;
        };
        auto box = std::make_shared<Box>();
        ipc::Responder responder(name, [box](ipc::Reply reply) {
            std::lock_guard lock(box->mutex);
            box->reply = std::move(reply);
            box->changed.notify_all();
        });
        EXPECT_TRUE(m_dispatcher.invoke_handler({ name, std::move(args), m_states, nullptr, responder })) << name;
        // Gives up this function's own responder, so that waiting does not keep a copy of it
        // alive.
        responder = {};
        std::unique_lock lock(box->mutex);
        // The predicate is checked before sleeping, so a reply given inside invoke_handler is not
        // missed.
        bool arrived = box->changed.wait_for(lock, std::chrono::minutes(1), [&] { return box->reply.has_value(); });
        EXPECT_TRUE(arrived) << name << ": no reply";
        // After a timeout the caller still gets a Reply, a rejection, and value or error then
        // reports the wrong kind as well.
        return arrived ? *box->reply : ipc::Reply::rejection("no reply");
    }

    // The successful JSON value of a call (a failure is reported and gives null).
    nlohmann::json value(const std::string& name, ipc::Body args = nlohmann::json::object())
    {
        auto reply = call(name, std::move(args));
        EXPECT_EQ(reply.kind(), ipc::Reply::Kind::json) << name << ": " << reply.rejection_value().dump();
        return reply.kind() == ipc::Reply::Kind::json ? reply.value() : nlohmann::json();
    }

    // The command error of a call that must fail on its own account.
    ipc::CommandError error(const std::string& name, ipc::Body args = nlohmann::json::object())
    {
        auto reply = call(name, std::move(args));
        EXPECT_EQ(reply.kind(), ipc::Reply::Kind::error) << name;
        // An empty error stands in for the wrong kind of reply, so a comparison in the test can go
        // on.
        return reply.kind() == ipc::Reply::Kind::error ? reply.command_error() : ipc::CommandError {};
    }

    // Entries of the audit log with this action.
    std::int64_t audit_count(const std::string& action, const std::string& more = "1")
    {
        auto db = m_state->lock_db();
        // The extra condition is pasted into the SQL as written, and the default "1" is true for
        // every row. Only the action is bound, so quotes inside the condition must already be
        // valid SQL.
        auto stmt = db->prepare("SELECT COUNT(*) FROM audit_events WHERE action = ?1 AND " + more);
        EXPECT_TRUE(stmt);
        EXPECT_TRUE(stmt->bind(1, action));
        EXPECT_TRUE(stmt->step().value_or(false));
        // A count is never negative, so -1 cannot pass for one when the column cannot be read.
        return stmt->column_int64(0).value_or(-1);
    }

    std::filesystem::path m_data;
    std::shared_ptr<app::AppState> m_state;
    std::shared_ptr<ScriptedPlatform> m_platform = std::make_shared<ScriptedPlatform>();
    std::shared_ptr<ipc::States> m_states;
    // GoogleTest makes a new fixture object for each test, so registration starts from an empty
    // dispatcher.
    ipc::Dispatcher m_dispatcher;
};

} // namespace quorvane::testing_support
