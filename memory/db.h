#pragma once

#include "core/store/migrations.h"
#include "core/store/sqlite.h"
#include "memory/error.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace quorvane::db {

// The schema version this build brings memory.db to.
inline constexpr std::uint32_t memory_schema_version = 8;

// The eight migrations of memory.db; version N stands at position N - 1.
std::span<const store::migrations::Migration> memory_migrations();

// QUORVANE_MEMORY_DB when set and not empty (byte for byte, relative stays relative), else
// memory.db in the per-user data folder the desktop program also uses.
std::filesystem::path memory_db_path();

// The one way to open memory.db: creates its folder (mode 0700), connects, migrates to the
// current version with one "app.migrate" audit entry, and retries once 250 ms after a failure.
MemoryResult<store::sqlite::Connection> open_memory_db(const std::filesystem::path& path);
// One attempt: open, busy timeout 5000 ms, WAL, synchronous NORMAL, migrate.
MemoryResult<store::sqlite::Connection> connect(const std::filesystem::path& path);
// Applies every pending migration and its audit entry in one BEGIN IMMEDIATE transaction;
// refuses a file newer than this build, untouched.
MemoryResult<void> migrate_memory_db(store::sqlite::Connection& db);
Result<void> audit_migration(store::sqlite::Connection& db, const std::vector<std::uint32_t>& applied);

// How long a write waits its turn for the lock before it fails with the busy error.
inline constexpr std::chrono::seconds write_wait { 30 };
// Every write to memory.db starts here, so that the write lock is taken before the first read.
// While another connection holds the lock it keeps trying, with a random pause between tries,
// until it has the lock or write_wait has passed.
Result<store::sqlite::Transaction> begin_immediate(store::sqlite::Connection& db);

} // namespace quorvane::db
