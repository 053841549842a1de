#include "core/audit/export.h"

#include "core/audit/chain.h"
#include "core/audit/verify.h"
#include "core/files.h"
#include "core/ids.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace quorvane::audit::exports {

namespace {

// Lines are gathered and written in pieces of this size, so memory does not grow with the log.
constexpr std::size_t write_buffer_bytes = 1 << 16;

// Only a failure of the storage itself fails the export: a folder the user may write but not read
// cannot be opened to sync, and a file system that cannot sync a folder (EINVAL) has nothing more
// to write for it.
Result<void> sync_folder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    int rc;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) { }
    const int err = errno;
    ::close(fd);
    if (rc != 0 && err != EINVAL)
        return std::unexpected(io_error_from_errno(err));
    return {};
}

class TempFile {
public:
    explicit TempFile(std::filesystem::path path) : m_path(std::move(path)) { }
    ~TempFile()
    {
        close();
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    Result<void> open()
    {
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return std::unexpected(io_error_from_errno(errno));
        return {};
    }

    Result<void> write(std::string_view bytes) { return files::write_fd(m_fd, bytes); }

    // Data on permanent storage, the descriptor closed and the file moved onto `target`.
    Result<void> commit(const std::filesystem::path& target)
    {
        int rc;
        while ((rc = ::fsync(m_fd)) != 0 && errno == EINTR) { }
        if (rc != 0)
            return std::unexpected(io_error_from_errno(errno));
        int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            return std::unexpected(io_error_from_errno(errno));
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return std::unexpected(io_error_from_errno(errno));
        m_kept = true;
        // The rename is only durable once the folder's entry is on storage too.
        return sync_folder(target.parent_path());
    }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_kept = false;
};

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
    out["firstBrokenSeq"] = report.first_broken_seq ? nlohmann::ordered_json(*report.first_broken_seq)
                                                    : nlohmann::ordered_json(nullptr);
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

    auto temp_name = fmt::format(".{}.tmp-{}", chosen.filename().native(), ids::new_id());
    TempFile temp(chosen.parent_path() / temp_name);
    QV_TRY(temp.open());

    std::string expected_prev(chain::genesis_hash);
    std::string buffer;
    buffer.reserve(write_buffer_bytes + 4096);
    auto stmt = QV_TRY(db.prepare(fmt::format("{} ORDER BY seq ASC", select_events_sql)));
    while (QV_TRY(stmt.step())) {
        auto event = QV_TRY(event_from_row(stmt));
        // Unlike verification, the walk goes on past a broken link: every event is exported and
        // each one is checked against its stored predecessor.
        if (report.intact && !link_holds(event, QV_TRY(stmt.column_text(12)), expected_prev)) {
            report.intact = false;
            report.first_broken_seq = event.seq;
        }
        expected_prev = event.hash;
        buffer += serialize(event).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        buffer += '\n';
        ++report.count;
        if (buffer.size() >= write_buffer_bytes) {
            QV_TRY(temp.write(buffer));
            buffer.clear();
        }
    }
    QV_TRY(temp.write(buffer));
    QV_TRY(temp.commit(chosen));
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
    (void)chain::append_event(db, std::move(event));
}

} // namespace quorvane::audit::exports
