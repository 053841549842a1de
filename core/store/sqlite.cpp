/*
 * Wraps SQLite's C handles in owning types that report failures as Result values. A Connection
 * hands out Statements and shares a cache with them; a dropped Statement goes back to that cache,
 * reset and unbound, and the next prepare of the same text takes it out again. Closing shuts the
 * cache first, so statements dropped later are finalized instead of kept. Transaction adds a scope
 * that rolls back unless it was committed. The connection is opened without SQLite's own mutex, so
 * callers must serialise its use, including the destruction of statements.
 */
#include "core/store/sqlite.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace quorvane::store::sqlite {

// The reset statements of one connection, kept by their SQL text. Used only under the lock that
// serialises the connection, like every other call on it.
class StatementCache {
public:
    // Also bounds the cost of take() and keep(), which search the entries one by one.
    static constexpr std::size_t capacity = 48;

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { close(); }

    // The kept statement of exactly this text, now the caller's; null when none is kept.
    sqlite3_stmt* take(std::string_view sql)
    {
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
            if (entry->sql == sql) {
                sqlite3_stmt* stmt = entry->stmt;
                // A reverse iterator's base() lies one element further on, hence the std::next.
                // Removing the entry gives the handle a single owner: a second prepare of the same
                // text, while this one is in use, compiles a new statement.
                m_entries.erase(std::next(entry).base());
                return stmt;
            }
        }
        return nullptr;
    }

    // Keeps a reset statement, unless one of the same text is kept already or the connection has
    // closed; the least recently kept one makes room.
    void keep(sqlite3_stmt* stmt)
    {
        const char* sql = sqlite3_sql(stmt);
        // Two statements of one text can be in use together; the first to come back is kept and
        // the second finalized. The text belongs to the statement, so Entry stores a copy of it.
        if (m_closed || sql == nullptr
            || std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.sql == sql; })) {
            sqlite3_finalize(stmt);
            return;
        }
        // With 48 kept, the next one pushes out the front entry. take() removes and keep()
        // appends, so a statement in regular use keeps moving to the back.
        if (m_entries.size() == capacity) {
            sqlite3_finalize(m_entries.front().stmt);
            m_entries.erase(m_entries.begin());
        }
        m_entries.push_back({ sql, stmt });
    }

    // Finalizes every kept statement; statements dropped later are finalized at once.
    void close()
    {
        // Statements still in use share this cache, so it can outlive the connection; the flag
        // makes keep() finalize them when they are dropped.
        m_closed = true;
        for (const Entry& entry : m_entries)
            sqlite3_finalize(entry.stmt);
        m_entries.clear();
    }

private:
    struct Entry {
        std::string sql;
        sqlite3_stmt* stmt;
    };
    std::vector<Entry> m_entries; // least recently kept first
    bool m_closed = false;
};

namespace {

CoreError error_of(sqlite3* db, int rc)
{
    // A failed open may leave no handle to ask, so the text then comes from the code alone.
    // Otherwise the handle describes its latest failure, so this must run before another call on
    // the connection replaces it.
    if (db == nullptr)
        return CoreError::database(rc, sqlite3_errstr(rc));
    return CoreError::database(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

CoreError conversion_error(int column, std::string_view wanted, int actual)
{
    // Indexed by SQLite's type codes 1 to 5, with slot 0 as filler. Text found in column 7 where a
    // number was wanted reads "invalid column type text at index 7, expected integer".
    static constexpr std::string_view names[] = { "", "integer", "real", "text", "blob", "null" };
    std::string_view actual_name = actual >= 1 && actual <= 5 ? names[actual] : "unknown";
    return CoreError::database(
        SQLITE_MISMATCH, fmt::format("invalid column type {} at index {}, expected {}", actual_name, column, wanted));
}

// This SQLite reads any name beginning with "file:" as a URI, whatever the open flags say; a
// relative path with that prefix is made to name the file in the current folder instead.
std::string plain_file_name(const std::filesystem::path& path)
{
    const std::string& name = path.native();
    // For example, "file:notes.db" becomes "./file:notes.db". An absolute path begins with a slash
    // and passes unchanged.
    if (name.starts_with("file:"))
        return "./" + name;
    return name;
}

// A URI naming the file, for the open parameters only a URI can carry.
std::string file_uri(const std::filesystem::path& path, std::string_view query)
{
    std::string uri = "file:";
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    // Works byte by byte, so a UTF-8 letter becomes several escapes. A space turns into %20 and a
    // question mark into %3F, which would otherwise end the path and begin the parameters. The
    // unsigned type keeps bytes above 127 valid for isalnum.
    for (unsigned char c : absolute.native()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", static_cast<unsigned>(c));
    }
    uri += '?';
    uri += query;
    return uri;
}

// SQLite creates a missing database 0644 and gives its -wal and -shm files the database's own
// mode. Creating the file first with 0600 keeps all three private to the user.
void create_private_file(const std::string& name)
{
    if (name.empty() || name == ":memory:")
        return;
    // O_EXCL leaves an existing file and its mode alone. A failure here is not reported, because
    // the open that follows meets the same path and returns its own error.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

Connection::Connection(sqlite3* db) : m_db(db), m_cache(std::make_shared<StatementCache>()) { }

Connection::~Connection()
{
    close();
}

// The source is left with a null handle and no cache, so its destructor does nothing. The sqlite3
// handle itself does not change, so statements made earlier stay valid.
Connection::Connection(Connection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_cache(std::move(other.m_cache))
{
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

// Statements still out in use keep the connection open until they are dropped (sqlite3_close_v2).
void Connection::close()
{
    // The kept statements go first, since each unfinalized one would hold the handle open after
    // sqlite3_close_v2.
    if (m_cache)
        m_cache->close();
    m_cache.reset();
    if (m_db != nullptr)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Result<Connection> Connection::open(const std::filesystem::path& path, OpenMode mode)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == OpenMode::read_write_create ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
    std::string name = plain_file_name(path);
    if (mode == OpenMode::read_only_as_is) {
        // With immutable=1 SQLite takes no locks and does not look for changes, so the file must
        // not be written while this connection is open.
        name = file_uri(path, "immutable=1");
        flags |= SQLITE_OPEN_URI;
    }
    if (mode == OpenMode::read_write_create)
        create_private_file(name);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (db != nullptr)
        sqlite3_extended_result_codes(db, 1);
    if (rc != SQLITE_OK) {
        // Built before the close, because the message belongs to the handle. SQLite can return a
        // handle even when the open failed, and it must be closed all the same.
        CoreError error = error_of(db, rc);
        sqlite3_close_v2(db);
        return std::unexpected(std::move(error));
    }
    return Connection(db);
}

Result<void> Connection::exec(std::string_view sql)
{
    // sqlite3_exec needs a terminating zero, which a string_view does not promise. It runs the
    // statements in turn and stops at the first failure; outside a transaction, those before it
    // stay in effect.
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string what = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return std::unexpected(CoreError::database(sqlite3_extended_errcode(m_db), std::move(what)));
    }
    return {};
}

Result<Statement> Connection::prepare(std::string_view sql)
{
    if (m_cache) {
        if (sqlite3_stmt* kept = m_cache->take(sql))
            return Statement(m_db, kept, m_cache);
    }
    sqlite3_stmt* stmt = nullptr;
    // Compiles just the first statement in the text; batches belong in exec(). The persistent flag
    // tells SQLite to expect a long life, as the statement will go to the cache.
    int rc
        = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return std::unexpected(error_of(m_db, rc));
    return Statement(m_db, stmt, m_cache);
}

Result<void> Connection::set_busy_timeout(int milliseconds)
{
    int rc = sqlite3_busy_timeout(m_db, milliseconds);
    if (rc != SQLITE_OK)
        return std::unexpected(error_of(m_db, rc));
    return {};
}

bool Connection::autocommit() const
{
    return sqlite3_get_autocommit(m_db) != 0;
}

std::int64_t Connection::last_insert_rowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

std::int64_t Connection::changes() const
{
    // Counts the rows of the latest INSERT, UPDATE or DELETE, without those changed by triggers.
    // Other statements leave the number as it was, so read it directly after the write it is meant
    // for.
    return sqlite3_changes64(m_db);
}

CoreError Connection::last_error() const
{
    return error_of(m_db, sqlite3_errcode(m_db));
}

Statement::~Statement()
{
    release();
}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_cache(std::move(other.m_cache))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        release();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

void Statement::release()
{
    if (m_stmt == nullptr)
        return;
    if (m_cache) {
        // The reset ends any read still in progress, and clearing the bindings drops pointers to
        // the caller's blobs and keeps old values from the next user.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_cache->keep(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_cache.reset();
}

CoreError Statement::error_from(int rc) const
{
    return error_of(m_db, rc);
}

Result<void> Statement::bind(int index, std::int64_t value)
{
    int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        return std::unexpected(error_from(rc));
    return {};
}

Result<void> Statement::bind(int index, double value)
{
    int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK)
        return std::unexpected(error_from(rc));
    return {};
}

Result<void> Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary string may be
    // passed.
    int rc = sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        return std::unexpected(error_from(rc));
    return {};
}

Result<void> Statement::bind(int index, std::nullptr_t)
{
    int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK)
        return std::unexpected(error_from(rc));
    return {};
}

Result<void> Statement::bind_blob_view(int index, std::span<const std::uint8_t> value)
{
    // A null data pointer would bind NULL, so an empty span is bound as a blob of length zero.
    // Other bytes are not copied: they must stay alive and unchanged until the statement is reset
    // and unbound, or dropped.
    int rc = value.empty() ? sqlite3_bind_zeroblob(m_stmt, index, 0)
                           : sqlite3_bind_blob64(m_stmt, index, value.data(), value.size(), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        return std::unexpected(error_from(rc));
    return {};
}

Result<bool> Statement::step()
{
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is taken before the reset, and the reset leaves the statement ready for another
    // try.
    CoreError error = error_from(rc);
    sqlite3_reset(m_stmt);
    return std::unexpected(std::move(error));
}

Result<void> Statement::run()
{
    bool row = QV_TRY(step());
    // Meant for statements without results: a first row counts as misuse, so a SELECT passed here
    // fails.
    if (row) {
        sqlite3_reset(m_stmt);
        return std::unexpected(CoreError::database(SQLITE_MISUSE, "execute returned results"));
    }
    return {};
}

Result<void> Statement::reset()
{
    int rc = sqlite3_reset(m_stmt);
    // Cleared even when the reset reports an error; parameters not bound again read as NULL.
    sqlite3_clear_bindings(m_stmt);
    if (rc != SQLITE_OK)
        return std::unexpected(error_from(rc));
    return {};
}

int Statement::column_count() const
{
    return sqlite3_column_count(m_stmt);
}

ColumnType Statement::column_type(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return ColumnType::integer;
    case SQLITE_FLOAT:
        return ColumnType::real;
    case SQLITE_TEXT:
        return ColumnType::text;
    case SQLITE_BLOB:
        return ColumnType::blob;
    default:
        return ColumnType::null;
    }
}

Result<std::int64_t> Statement::column_int64(int column) const
{
    int type = sqlite3_column_type(m_stmt, column);
    // Checked first because SQLite would convert without complaint: the text "abc" would read as
    // 0.
    if (type != SQLITE_INTEGER)
        return std::unexpected(conversion_error(column, "integer", type));
    return sqlite3_column_int64(m_stmt, column);
}

Result<std::optional<std::int64_t>> Statement::column_optional_int64(int column) const
{
    if (column_is_null(column))
        return std::optional<std::int64_t> {};
    return QV_TRY(column_int64(column));
}

Result<double> Statement::column_double(int column) const
{
    int type = sqlite3_column_type(m_stmt, column);
    // Whole numbers are accepted too, so a stored 3 reads as 3.0; text, blobs and NULL are errors.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_column_double(m_stmt, column);
    return std::unexpected(conversion_error(column, "real", type));
}

Result<std::string> Statement::column_text(int column) const
{
    int type = sqlite3_column_type(m_stmt, column);
    if (type != SQLITE_TEXT)
        return std::unexpected(conversion_error(column, "text", type));
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The length is asked after the text, as fetching the text may convert it. Using it keeps
    // embedded zero bytes, and the copy outlives the next step, which invalidates SQLite's
    // pointer.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

Result<std::optional<std::string>> Statement::column_optional_text(int column) const
{
    if (column_is_null(column))
        return std::optional<std::string> {};
    return QV_TRY(column_text(column));
}

std::vector<std::uint8_t> Statement::column_blob(int column) const
{
    auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    // SQLite gives a null pointer for NULL and for a blob of length zero, so both come back as an
    // empty vector.
    if (data == nullptr)
        return {};
    return std::vector<std::uint8_t>(data, data + size);
}

bool refuses_writes_for_now(const CoreError& error)
{
    if (error.kind != CoreErrorKind::database)
        return false;
    // The low byte of an extended code is its primary code: 261 & 0xFF is 5, SQLITE_BUSY. The
    // cases listed concern locks, memory, the file or the disk; a constraint failure answers
    // false.
    switch (error.sqlite_code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

bool is_busy(const CoreError& error)
{
    if (error.kind != CoreErrorKind::database)
        return false;
    // Narrower than refuses_writes_for_now: just the two lock conflicts, again with extended forms
    // such as 517 reduced to 5.
    const int primary = error.sqlite_code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Result<Transaction> Transaction::begin(Connection& connection, TransactionMode mode)
{
    // A failed BEGIN returns before the object exists, so nothing is rolled back. The object
    // points at the connection, which must stay in place until it is gone.
    QV_TRY(connection.exec(mode == TransactionMode::immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED"));
    Transaction transaction(connection);
    transaction.m_open = true;
    return transaction;
}

Transaction::~Transaction()
{
    rollback();
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_connection(other.m_connection)
    , m_open(std::exchange(other.m_open, false))
{
}

Result<void> Transaction::commit()
{
    // If COMMIT fails, the flag stays set and the destructor rolls back.
    QV_TRY(m_connection->exec("COMMIT"));
    m_open = false;
    return {};
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    // After some errors, such as a full disk, SQLite may already have rolled back, and another
    // ROLLBACK would fail. An error here is dropped, since a destructor has nobody to return it
    // to.
    if (!m_connection->autocommit())
        (void)m_connection->exec("ROLLBACK");
}

} // namespace quorvane::store::sqlite
