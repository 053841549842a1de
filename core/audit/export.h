#pragma once

#include "core/error.h"
#include "core/store/sqlite.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The activity export: the whole audit log as a JSON Lines file, verified while it is written.
namespace quorvane::audit::exports {

struct ExportReport {
    std::uint64_t count = 0;
    bool intact = true;
    std::optional<std::int64_t> first_broken_seq;
    // The last component of the chosen path, not the full path.
    std::string file_name;

    bool operator==(const ExportReport&) const = default;
};

// {count, intact, firstBrokenSeq, fileName}.
nlohmann::ordered_json to_json(const ExportReport& report);

// "quorvane-activity-YYYY-MM-DD.jsonl" with the date of an ids::now_timestamp text (UTC).
std::string default_file_name(std::string_view timestamp);

// Writes every event in seq order, one JSON line each, to a temporary file beside `chosen`,
// forces it to disk and moves it onto `chosen`. A broken link is reported, not a failure. On any
// failure the temporary file is removed and `chosen` is left as it was: InvalidInput "the export
// path has no file name", Io for file-system failures, the errors of audit::event_from_row.
// The caller holds the database lock until it has recorded the export.
Result<ExportReport> write_file(store::sqlite::Connection& db, const std::filesystem::path& chosen);

// Appends "data.audit.export" for the outcome of write_file: outcome success when intact, error
// when broken or failed; details {count, intact} or {error: code}. A failed append is dropped.
void record(store::sqlite::Connection& db, const Result<ExportReport>& outcome);

} // namespace quorvane::audit::exports
