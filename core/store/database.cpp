#include "core/store/database.h"

#include "core/log.h"
#include "core/store/migrations.h"
#include "core/thread_name.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace quorvane::store {

void rollback_if_open(sqlite::Connection& connection)
{
    if (connection.is_open() && !connection.autocommit())
        (void)connection.exec("ROLLBACK");
}

} // namespace quorvane::store

namespace quorvane::store::database {

namespace {

Result<void> set_journal(sqlite::Connection& connection)
{
    QV_TRY(connection.exec("PRAGMA journal_mode = WAL"));
    return connection.exec("PRAGMA synchronous = NORMAL");
}

// Reads only: a file without schema_migrations (a new one included) has nothing to refuse.
Result<void> refuse_newer(sqlite::Connection& connection, std::span<const migrations::Migration> known)
{
    auto table
        = QV_TRY(connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'"));
    if (!QV_TRY(table.step()))
        return {};
    QV_TRY(migrations::check_version(connection, known));
    return {};
}

// Before the file is opened for writing, so that refusing a newer file leaves it, and the log a
// newer build left beside it, as they were: opening a file in WAL mode for writing makes its -wal
// and -shm files and folds the log into the file when it closes. A file with no log is read as
// it stands; one with a log is read together with it, read-only, so nothing is folded in.
Result<void> refuse_newer_read_only(const std::filesystem::path& path, std::span<const migrations::Migration> known)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    std::filesystem::path log = path;
    log += "-wal";
    const bool logged = std::filesystem::exists(log, error);
    auto connection = QV_TRY(
        sqlite::Connection::open(path, logged ? sqlite::OpenMode::read_only : sqlite::OpenMode::read_only_as_is));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    return refuse_newer(connection, known);
}

} // namespace

Result<sqlite::Connection> open(const std::filesystem::path& path)
{
    auto connection = QV_TRY(sqlite::Connection::open(path, sqlite::OpenMode::read_write_create));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    QV_TRY(set_journal(connection));
    return connection;
}

Result<sqlite::Connection> open(const std::filesystem::path& path, std::span<const migrations::Migration> known)
{
    QV_TRY(refuse_newer_read_only(path, known));
    auto connection = QV_TRY(sqlite::Connection::open(path, sqlite::OpenMode::read_write_create));
    QV_TRY(connection.set_busy_timeout(busy_timeout_ms));
    QV_TRY(set_journal(connection));
    return connection;
}

Result<sqlite::Connection> open_app_database(const std::filesystem::path& data_dir)
{
    auto connection = QV_TRY(open(data_dir / file_name, migrations::builtin()));
    return migrations::run(std::move(connection));
}

namespace {

// SQLite's own default for the log size that calls for a checkpoint, in pages.
constexpr int checkpoint_frames = 1000;

} // namespace

std::unique_ptr<Checkpointer> Checkpointer::start(sqlite::Connection& connection)
{
    const char* file = sqlite3_db_filename(connection.handle(), "main");
    if (file == nullptr || *file == '\0')
        return nullptr;
    auto mode = connection.prepare("PRAGMA main.journal_mode");
    if (!mode || !mode->step().value_or(false) || mode->column_text(0).value_or("") != "wal")
        return nullptr;
    // Opening it as any connection to it is opened also reads the file once, which a checkpoint
    // needs before it finds the log.
    auto own = open(file);
    if (!own) {
        log::warn(log::From::quorvane, "could not start the checkpointer: {}; commits checkpoint themselves",
            own.error().display());
        return nullptr;
    }
    try {
        return std::unique_ptr<Checkpointer>(new Checkpointer(connection, std::move(*own)));
    } catch (const std::system_error& e) {
        log::warn(log::From::quorvane, "could not start the checkpointer: {}; commits checkpoint themselves", e.what());
        return nullptr;
    }
}

Checkpointer::Checkpointer(sqlite::Connection& watched, sqlite::Connection own)
    : m_watched(watched)
    , m_own(std::move(own))
    , m_thread([this] { run(); })
{
    name_thread(m_thread, "db-checkpoint");
    sqlite3_wal_hook(m_watched.handle(), &Checkpointer::on_commit, this);
}

Checkpointer::~Checkpointer()
{
    // The watched connection's holder is gone by now: no commit races this.
    sqlite3_wal_autocheckpoint(m_watched.handle(), checkpoint_frames);
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_due_changed.notify_all();
    m_thread.join();
}

void Checkpointer::wait_until_folded()
{
    std::unique_lock lock(m_mutex);
    m_folded_changed.wait(lock, [&] { return m_stop || !(m_due || m_running); });
}

int Checkpointer::on_commit(void* self, sqlite3*, const char*, int frames)
{
    auto* checkpointer = static_cast<Checkpointer*>(self);
    // Frames the last checkpoint folded in are not counted again; a log that restarted since
    // counts from its start.
    int folded = checkpointer->m_folded.load();
    if (frames < folded)
        folded = 0;
    if (frames - folded < checkpoint_frames)
        return SQLITE_OK;
    {
        std::lock_guard lock(checkpointer->m_mutex);
        checkpointer->m_due = true;
    }
    checkpointer->m_due_changed.notify_one();
    return SQLITE_OK;
}

void Checkpointer::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_due_changed.wait(lock, [&] { return m_due || m_stop; });
        if (m_stop)
            return;
        m_due = false;
        m_running = true;
        lock.unlock();
        // Passive: it takes what no reader still needs and waits for no one. A failure (a full
        // disk) leaves the log as it is, to be tried again after the next commit.
        int frames = 0;
        int folded = 0;
        if (sqlite3_wal_checkpoint_v2(m_own.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &folded) == SQLITE_OK)
            m_folded.store(folded);
        lock.lock();
        m_running = false;
        m_folded_changed.notify_all();
    }
}

SharedConnection::SharedConnection(sqlite::Connection connection)
    : m_connection(std::move(connection))
    , m_checkpointer(Checkpointer::start(m_connection))
{
}

SharedConnection::~SharedConnection() = default;

} // namespace quorvane::store::database
