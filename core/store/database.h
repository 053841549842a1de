#pragma once

#include "core/error.h"
#include "core/store/migrations.h"
#include "core/store/sqlite.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

namespace quorvane::store {

// After a failed step inside a transaction: rolls back when a transaction is open (the connection
// is not in autocommit mode), dropping any error of the rollback itself; otherwise does nothing.
void rollback_if_open(sqlite::Connection& connection);

} // namespace quorvane::store

namespace quorvane::store::database {

// The desktop program's database file in the data folder.
inline constexpr std::string_view file_name = "quorvane.db";
// How long a statement waits for a lock held by another connection.
inline constexpr int busy_timeout_ms = 5000;

// Opens a database file read-write (created 0600 when missing), with extended result codes and no
// per-connection mutex, a busy timeout of 5000 ms, journal_mode=WAL and synchronous=NORMAL.
// Fails with Database.
Result<sqlite::Connection> open(const std::filesystem::path& path);

// open() for a database whose schema is `known`: a file already newer than the last of `known` is
// refused (the Migration error of migrations::check_version), read with the file opened read-only
// before it is opened for writing: an older build leaves a newer file, and the write-ahead log
// beside it, byte for byte as they were, and makes no -wal or -shm file of its own.
Result<sqlite::Connection> open(const std::filesystem::path& path, std::span<const migrations::Migration> known);

// The start-up's opening of quorvane.db: joins the data folder with "quorvane.db", opens it as
// above and brings its schema to the newest version (store::migrations::run).
Result<sqlite::Connection> open_app_database(const std::filesystem::path& data_dir);

// Folds a connection's write-ahead log into its file on a thread and a connection of its own,
// whenever a commit leaves the log past SQLite's usual checkpoint size (1000 pages). Without it
// that commit would run the checkpoint itself, and wait for both of its fsyncs while its caller
// holds the app-database lock; readers and writers go on while this one runs.
class Checkpointer {
public:
    // None when the connection has no file (an in-memory database) or no write-ahead log, when
    // the file cannot be opened a second time, or when no thread is to be had: its commits then
    // checkpoint as usual.
    static std::unique_ptr<Checkpointer> start(sqlite::Connection& connection);
    ~Checkpointer();
    // Waits until the checkpoint a commit called for has run, if one has. See
    // SharedConnection::wait_for_checkpoint.
    void wait_until_folded();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

private:
    Checkpointer(sqlite::Connection& watched, sqlite::Connection own);
    static int on_commit(void* self, sqlite3* db, const char* name, int frames);
    void run();

    sqlite::Connection& m_watched;
    sqlite::Connection m_own;
    std::mutex m_mutex;
    std::condition_variable m_due_changed;
    std::condition_variable m_folded_changed;
    // Frames of the log the last checkpoint folded into the file.
    std::atomic<int> m_folded { 0 };
    bool m_due = false;
    bool m_running = false;
    bool m_stop = false;
    std::thread m_thread;
};

// The one connection to quorvane.db behind the app-database lock. Every statement runs while a
// Lock is held, which is also what makes reading the last audit entry and inserting the next one
// safe. Whoever needs the settings lock too takes it first.
class SharedConnection {
public:
    class Lock {
    public:
        sqlite::Connection& operator*() const { return *m_connection; }
        sqlite::Connection* operator->() const { return m_connection; }
        sqlite::Connection& connection() const { return *m_connection; }

    private:
        friend class SharedConnection;
        Lock(std::mutex& mutex, sqlite::Connection& connection) : m_lock(mutex), m_connection(&connection) { }
        std::unique_lock<std::mutex> m_lock;
        sqlite::Connection* m_connection;
    };

    // A connection to a file in WAL mode gets a checkpointer of its own.
    explicit SharedConnection(sqlite::Connection connection);
    ~SharedConnection();
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;

    // Blocks until the connection is free. A holder that failed leaves no poisoned state behind:
    // the mutex is released on unwinding and the connection is used as it stands.
    Lock lock() { return Lock(m_mutex, m_connection); }

    // For a writer that streams into the file (the block recorder), before it takes the lock:
    // waits, holding no lock, until a checkpoint that is due has run. A log is started anew by
    // the first write after a checkpoint has folded all of it in; a writer that goes on while
    // the checkpoint runs finds frames still unfolded, so the log grows for as long as it
    // streams, each write landing on new pages of the file.
    void wait_for_checkpoint()
    {
        if (m_checkpointer)
            m_checkpointer->wait_until_folded();
    }

private:
    std::mutex m_mutex;
    sqlite::Connection m_connection;
    std::unique_ptr<Checkpointer> m_checkpointer;
};

} // namespace quorvane::store::database
