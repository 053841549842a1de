#pragma once

#include "core/complete/history.h"
#include "core/error.h"
#include "core/settings/settings.h"
#include "core/store/database.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace quorvane::app {

// A value held under its lock for the life of this guard.
template<typename T>
class Locked {
public:
    Locked(Locked&&) = default;
    Locked(std::mutex& mutex, T& value) : m_lock(mutex), m_value(&value) { }

    T& operator*() const { return *m_value; }
    T* operator->() const { return m_value; }

private:
    std::unique_lock<std::mutex> m_lock;
    T* m_value;
};

// The program's main shared state (managed state "state"): created once by start-up and reached
// from every command and from the session threads. The data folder and version are read without
// a lock. The database connection and the settings store are behind two independent locks; a user
// that needs both takes the settings lock first (`lock_settings_and_db`), never the other way round.
// A change of settings holds both; a read holds the settings lock alone (`lock_settings`).
class AppState {
public:
    AppState(
        std::filesystem::path data_dir, std::string version, store::sqlite::Connection db, settings::Settings settings);
    // Loads the settings store from "settings.jsonc" in the data folder (which never fails).
    AppState(std::filesystem::path data_dir, std::string version, store::sqlite::Connection db);

    const std::filesystem::path& data_dir() const { return m_data_dir; }
    // The running version: TERM_PROGRAM_VERSION of every shell and the name of the versioned
    // shell-integration folder.
    const std::string& version() const { return m_version; }
    // The database's schema version, read once when the state was made: it does not change while
    // the program runs, and reading it again would wait for the database.
    const Result<std::uint32_t>& schema_version() const { return m_schema_version; }

    // Hold the lock for the whole of one transaction, its audit entry included.
    store::database::SharedConnection::Lock lock_db() { return m_db->lock(); }
    // The connection itself, for the session threads that reach it while the program runs.
    std::weak_ptr<store::database::SharedConnection> database() const { return m_db; }

    // The summary of the user's command history in the database, over a connection of its own:
    // it takes no app-database lock.
    complete::history::SharedSummary& history() { return m_history; }

    struct SettingsAndDb {
        Locked<settings::Settings> settings;
        store::database::SharedConnection::Lock db;
    };
    // For a change of settings, and a read that must see the database as of that change: both
    // locks, settings first.
    SettingsAndDb lock_settings_and_db()
    {
        Locked<settings::Settings> held(m_settings_mutex, m_settings);
        return SettingsAndDb { std::move(held), m_db->lock() };
    }
    // For a read of settings: the settings lock alone. Every change holds it, so a read sees
    // whole changes, and it never waits behind a transaction of the recorder or a command.
    Locked<const settings::Settings> lock_settings() { return { m_settings_mutex, m_settings }; }

private:
    std::filesystem::path m_data_dir;
    std::string m_version;
    Result<std::uint32_t> m_schema_version;
    std::mutex m_settings_mutex;
    settings::Settings m_settings;
    std::shared_ptr<store::database::SharedConnection> m_db;
    complete::history::SharedSummary m_history;
};

} // namespace quorvane::app
