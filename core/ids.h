#pragma once

#include <chrono>
#include <string>

namespace quorvane::ids {

// A UTC date-time from the wall clock with nanosecond resolution.
using UtcTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// A new UUIDv7 as 36 lowercase characters (8-4-4-4-12). Ids made by one process increase strictly
// in the order they were made, as numbers and as text. Safe from any thread.
std::string new_id();

// The current UTC time from the system's wall clock (not a monotonic clock).
UtcTime now_utc();

// "YYYY-MM-DDTHH:MM:SS.mmmZ": exactly 24 characters, milliseconds truncated.
std::string format_timestamp(UtcTime time);

// format_timestamp(now_utc()): the form of every stored date-time.
std::string now_timestamp();

} // namespace quorvane::ids
