#include "core/audit/export.h"

#include "core/audit/chain.h"
#include "core/audit/verify.h"
#include "core/files.h"

#include <cstdlib>
#include <fmt/format.h>

namespace quorvane::audit::exports {

namespace {

// Lines are gathered and written in pieces of this size, so memory does not grow with the log.
constexpr std::size_t write_buffer_bytes = 1 << 16;

// The mode a file created by open(0666) gets under the process's umask, which /proc tells
// without changing it; 0644 when it cannot be read.
unsigned created_file_mode()
{
    auto status = files::read_file("/proc/self/status");
    if (status) {
        const auto at = status->find("\nUmask:");
        if (at != std::string::npos)
            return 0666u & ~static_cast<unsigned>(std::strtoul(status->c_str() + at + 7, nullptr, 8));
    }
    return 0644u;
}

bool has_file_name(const std::filesystem::path& path)
{
    auto name = path.filename();
    return !name.empty() && name != ".." && name != ".";
}

} // namespace

nlohmann::ordered_json to_json(const ExportReport& report)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["count"] = report.count;
    out["intact"] = report.intact;
    out["firstBrokenSeq"]
        = report.first_broken_seq ? nlohmann::ordered_json(*report.first_broken_seq) : nlohmann::ordered_json(nullptr);
    out["fileName"] = report.file_name;
    return out;
}

std::string default_file_name(std::string_view timestamp)
{
    return fmt::format("quorvane-activity-{}.jsonl", timestamp.substr(0, 10));
}

Result<ExportReport> write_file(store::sqlite::Connection& db, const std::filesystem::path& chosen)
{
    if (!has_file_name(chosen))
        return std::unexpected(CoreError::invalid_input("the export path has no file name"));
    ExportReport report;
    report.file_name = files::utf8_lossy(chosen.filename().native());

    ExportReport counted;
    // The lines are written to a temporary file renamed over the chosen one once all are there.
    QV_TRY(files::replace_file_with(chosen, created_file_mode(), [&](int fd) -> Result<void> {
        std::string expected_prev(chain::genesis_hash);
        std::string buffer;
        buffer.reserve(write_buffer_bytes + 4096);
        auto stmt = QV_TRY(db.prepare(fmt::format("{} ORDER BY seq ASC", select_events_sql)));
        while (QV_TRY(stmt.step())) {
            auto event = QV_TRY(event_from_row(stmt));
            // Unlike verification, the walk goes on past a broken link: every event is exported
            // and each one is checked against its stored predecessor.
            if (counted.intact && !link_holds(event, QV_TRY(stmt.column_text(12)), expected_prev)) {
                counted.intact = false;
                counted.first_broken_seq = event.seq;
            }
            expected_prev = event.hash;
            buffer += serialize(event).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            buffer += '\n';
            ++counted.count;
            if (buffer.size() >= write_buffer_bytes) {
                QV_TRY(files::write_fd(fd, buffer));
                buffer.clear();
            }
        }
        return files::write_fd(fd, buffer);
    }));
    report.count = counted.count;
    report.intact = counted.intact;
    report.first_broken_seq = counted.first_broken_seq;
    return report;
}

void record(store::sqlite::Connection& db, const Result<ExportReport>& outcome)
{
    NewAuditEvent event(Actor::user(), "data.audit.export");
    if (outcome) {
        event.outcome = outcome->intact ? Outcome::success : Outcome::error;
        event.details = { { "count", outcome->count }, { "intact", outcome->intact } };
    } else {
        event.outcome = Outcome::error;
        event.details = { { "error", std::string(outcome.error().code()) } };
    }
    // The export's own record must never turn a finished export into a failure.
    chain::append_or_log(db, std::move(event));
}

} // namespace quorvane::audit::exports
