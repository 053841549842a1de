#include "session/integration.h"

#include <fmt/format.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quorvane::session {

namespace {

// Two spawns of the same process would otherwise share a temporary file name.
std::mutex install_mutex;

bool installed_copy_matches(const std::filesystem::path& target, std::string_view text)
{
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string current;
    char buffer[16384];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && current.size() <= text.size())
        current.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return n == 0 && current == text;
}

// quorvane.bash becomes quorvane.tmp-<pid>; .zshenv, which has no extension, .zshenv.tmp-<pid>.
std::filesystem::path temporary_name(const std::filesystem::path& target)
{
    std::filesystem::path temp = target;
    auto suffix = fmt::format("tmp-{}", ::getpid());
    if (target.has_extension())
        temp.replace_extension(suffix);
    else
        temp += "." + suffix;
    return temp;
}

CoreError fs_error(const std::error_code& ec, const std::filesystem::path& path)
{
    return CoreError::io(fmt::format("{}: {}", path.string(), ec.message()));
}

Result<void> write_file(const std::filesystem::path& target, std::string_view text)
{
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        return std::unexpected(fs_error(ec, target.parent_path()));
    const auto temp = temporary_name(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (out)
            out.close();
        if (!out) {
            int err = errno;
            std::filesystem::remove(temp, ec);
            return std::unexpected(io_error_from_errno(err ? err : EIO, temp.string()));
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return std::unexpected(fs_error(ec, target));
    }
    return {};
}

} // namespace

Result<void> install_integration(const std::filesystem::path& dir)
{
    std::lock_guard lock(install_mutex);
    for (const auto& file : integration_files) {
        const auto target = dir / file.name;
        if (installed_copy_matches(target, file.text))
            continue;
        QV_TRY(write_file(target, file.text));
    }
    return {};
}

EnvPairs terminal_env(std::string_view app_version)
{
    return {
        { "TERM", "xterm-256color" },
        { "COLORTERM", "truecolor" },
        { "TERM_PROGRAM", "Quorvane" },
        { "TERM_PROGRAM_VERSION", std::string(app_version) },
    };
}

EnvPairs session_env(std::string_view session_id)
{
    return { { "QUORVANE_SESSION_ID", std::string(session_id) } };
}

} // namespace quorvane::session
