#pragma once

#include "core/error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvane::store::sqlite {

enum class OpenMode : std::uint8_t {
    read_write_create,
    read_only,
    // Read-only, with the file taken as it stands: no lock is taken and no -wal or -shm file is
    // opened or made, so a write-ahead log beside it is not seen.
    read_only_as_is,
};

enum class ColumnType : std::uint8_t {
    integer,
    real,
    text,
    blob,
    null,
};

class Statement;
class StatementCache;

// One SQLite connection, closed on destruction. Every failure comes back as CoreError::Database
// with SQLite's extended result code and message.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with extended result codes and no per-connection mutex (callers serialise all use of
    // a connection behind their own lock). The path is always a file name, never a URI; a file
    // that read_write_create makes is created 0600.
    static Result<Connection> open(const std::filesystem::path& path, OpenMode mode = OpenMode::read_write_create);

    // Runs one or more statements that return no rows the caller needs.
    Result<void> exec(std::string_view sql);
    // A statement of one SQL text is compiled once: dropping it resets it, clears its bindings and
    // keeps it for the next prepare of the same text (a few dozen texts are kept, the least
    // recently used one goes first).
    Result<Statement> prepare(std::string_view sql);
    Result<void> set_busy_timeout(int milliseconds);

    // False while a transaction is open.
    bool autocommit() const;
    std::int64_t last_insert_rowid() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    bool is_open() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    CoreError last_error() const;

private:
    explicit Connection(sqlite3* db);
    void close();
    sqlite3* m_db = nullptr;
    // Shared with the statements out in use, which may be dropped after the connection.
    std::shared_ptr<StatementCache> m_cache;
};

// A prepared statement with 1-based positional binds and 0-based columns.
class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Result<void> bind(int index, std::int64_t value);
    Result<void> bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Result<void> bind(int index, std::uint32_t value) { return bind(index, static_cast<std::int64_t>(value)); }
    Result<void> bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Result<void> bind(int index, double value);
    Result<void> bind(int index, std::string_view value);
    Result<void> bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Result<void> bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Result<void> bind(int index, std::nullptr_t);
    // Binds the bytes where they are, without a copy: they must stay as they are until the
    // statement is reset, bound again at `index` or dropped.
    Result<void> bind_blob_view(int index, std::span<const std::uint8_t> value);
    template<typename T>
    Result<void> bind(int index, const std::optional<T>& value)
    {
        if (!value)
            return bind(index, nullptr);
        return bind(index, *value);
    }

    // Binds every argument in order, starting at ?1.
    template<typename... Args>
    Result<void> bind_all(const Args&... args)
    {
        int index = 0;
        Result<void> result;
        ((result = result ? bind(++index, args) : result), ...);
        return result;
    }

    // True when a row is ready, false when the statement is done.
    Result<bool> step();
    // Steps a statement that must finish without returning a row.
    Result<void> run();
    Result<void> reset();

    int column_count() const;
    ColumnType column_type(int column) const;
    bool column_is_null(int column) const { return column_type(column) == ColumnType::null; }
    // Integer columns only; anything else is a conversion error.
    Result<std::int64_t> column_int64(int column) const;
    Result<std::optional<std::int64_t>> column_optional_int64(int column) const;
    Result<double> column_double(int column) const;
    // Text columns only (NULL and numbers are conversion errors).
    Result<std::string> column_text(int column) const;
    Result<std::optional<std::string>> column_optional_text(int column) const;
    std::vector<std::uint8_t> column_blob(int column) const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<StatementCache> cache)
        : m_db(db)
        , m_stmt(stmt)
        , m_cache(std::move(cache))
    {
    }
    void release();
    CoreError error_from(int rc) const;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    // Where the statement goes back when dropped; none: it is finalized.
    std::shared_ptr<StatementCache> m_cache;
};

// True for a Database error that says the file takes no writes for now (a full disk, an I/O
// error, a read-only, busy or locked file, no memory): the same write may succeed later.
bool refuses_writes_for_now(const CoreError& error);
// True for a Database error that says another connection holds the lock (busy or locked).
bool is_busy(const CoreError& error);

enum class TransactionMode : std::uint8_t {
    deferred,
    immediate,
};

// Rolls back on destruction unless commit() succeeded.
class Transaction {
public:
    static Result<Transaction> begin(Connection& connection, TransactionMode mode = TransactionMode::deferred);
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Result<void> commit();
    // Rolls back now, dropping any error of the rollback itself.
    void rollback();

private:
    explicit Transaction(Connection& connection) : m_connection(&connection) { }
    Connection* m_connection = nullptr;
    bool m_open = false;
};

} // namespace quorvane::store::sqlite
