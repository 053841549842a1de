#include "app/host/memory_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "app/state.h"
#include "core/audit/chain.h"
#include "core/files.h"

namespace quorvane::host {

namespace fs = std::filesystem;

namespace {

// The program is copied in pieces of this size rather than read whole.
constexpr std::size_t copy_chunk_bytes = 1 << 20;

// Compared whole, read with plain reads: the program can be a hundred megabytes (a sanitizer
// build), which a character-by-character stream read would take most of a minute over.
bool same_contents(const fs::path& a, const fs::path& b)
{
    std::error_code ec1, ec2;
    auto size_a = fs::file_size(a, ec1);
    auto size_b = fs::file_size(b, ec2);
    if (ec1 || ec2 || size_a != size_b)
        return false;
    auto bytes_a = files::read_file(a);
    auto bytes_b = files::read_file(b);
    return bytes_a && bytes_b && *bytes_a == *bytes_b;
}

void audit_outcome(app::AppState& state, const MemoryToolsOutcome& outcome)
{
    std::string action;
    switch (outcome.state) {
    case MemoryToolsState::installed:
        action = "memory.tools.install";
        break;
    case MemoryToolsState::updated:
        action = "memory.tools.update";
        break;
    case MemoryToolsState::failed:
        action = "memory.tools.failed";
        break;
    default:
        return;
    }
    audit::NewAuditEvent event(audit::Actor::system(), action);
    // A failed installation is recorded as the error it is.
    event.outcome = outcome.state == MemoryToolsState::failed ? audit::Outcome::error : audit::Outcome::success;
    event.details = { { "version", state.version() } };
    auto db = state.lock_db();
    audit::chain::append_or_log(*db, std::move(event));
}

} // namespace

std::string_view to_string(MemoryToolsState state)
{
    switch (state) {
    case MemoryToolsState::installed:
        return "installed";
    case MemoryToolsState::updated:
        return "updated";
    case MemoryToolsState::current:
        return "current";
    case MemoryToolsState::not_bundled:
        return "notBundled";
    case MemoryToolsState::failed:
        return "failed";
    }
    return "failed";
}

nlohmann::json to_json(const MemoryToolsOutcome& outcome)
{
    nlohmann::json out = { { "state", to_string(outcome.state) } };
    if (outcome.state == MemoryToolsState::failed)
        out["reason"] = outcome.reason;
    return out;
}

std::optional<MemoryToolsOutcome> news_of(const MemoryToolsOutcome& outcome)
{
    if (outcome.state == MemoryToolsState::current || outcome.state == MemoryToolsState::not_bundled)
        return std::nullopt;
    return outcome;
}

std::optional<std::string> install_memory_program(const fs::path& source, const fs::path& target)
{
    fs::path folder = target.parent_path();
    if (folder.empty())
        return "no folder for the program";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return ec.message();
    // Through a temporary beside the target and a rename, so an agent that starts the program
    // meanwhile runs the old one or the new one, never half of one.
    const int source_fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (source_fd < 0)
        return std::string(std::strerror(errno));
    auto copied = files::replace_file_with(target, 0755, [source_fd](int fd) -> Result<void> {
        for (;;) {
            auto chunk = QV_TRY(files::read_fd(source_fd, copy_chunk_bytes));
            if (chunk.empty())
                return {};
            QV_TRY(files::write_fd(fd, chunk));
        }
    });
    ::close(source_fd);
    if (!copied)
        return copied.error().text;
    return std::nullopt;
}

MemoryToolsOutcome refresh_memory_program(const fs::path& home, const fs::path& source, app::AppState& state)
{
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(source, ec))
        return { MemoryToolsState::not_bundled, {} };
    const fs::path target = home / ".local" / "bin" / "quorvane-memory";
    // A start killed mid copy left its temporary (as large as the program) beside the target.
    files::remove_stale_temporaries(target);
    MemoryToolsOutcome outcome;
    if (!fs::exists(fs::status(target, ec))) {
        auto error = install_memory_program(source, target);
        outcome = error ? MemoryToolsOutcome { MemoryToolsState::failed, *error }
                        : MemoryToolsOutcome { MemoryToolsState::installed, {} };
    } else if (same_contents(source, target)) {
        return { MemoryToolsState::current, {} };
    } else {
        auto error = install_memory_program(source, target);
        outcome = error ? MemoryToolsOutcome { MemoryToolsState::failed, *error }
                        : MemoryToolsOutcome { MemoryToolsState::updated, {} };
    }
    audit_outcome(state, outcome);
    return outcome;
}

} // namespace quorvane::host
