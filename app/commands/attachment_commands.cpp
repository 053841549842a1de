/*
 * Stores pasted images under the data folder, lets the user pick files and opens the attachments
 * folder. Each handler fetches the state first, does its work and writes its audit entry only once
 * that has succeeded, so a refused image or a failed opening leaves none. save_image holds the
 * rules for size, kind and file name, and gets the time as an argument, so the same time always
 * leads to the same names being tried.
 */
#include "app/commands/attachment_commands.h"

#include "app/commands/common.h"
#include "core/files.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::commands::attachment_commands {

namespace {

ipc::Reply save_attachment(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    if (!call.has_raw_body())
        return ipc::Reply::error_from_core(CoreError::invalid_input("expected the image as raw bytes"));
    auto bytes = QV_ARG(ipc::raw_body(call));
    auto saved = save_image(state->data_dir(), bytes, ids::now_utc());
    if (!saved)
        return ipc::Reply::error_from_core(std::move(saved).error());
    // The dereference relies on save_image having succeeded: it refuses bytes that sniff_image
    // does not recognise, and these are the same bytes. Moving this above the error check would
    // dereference an empty result.
    std::string_view kind = files::image_extension(
        *files::sniff_image(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    record_audit(*state, "data.attachment.save", { { "kind", kind }, { "bytes", bytes.size() } });
    return ipc::Reply::json(files::utf8_lossy(saved->native()));
}

// Runs on the blocking pool: the dialog blocks only that thread.
ipc::Reply pick_attachments(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto platform = QV_ARG(commands::platform(call));
    nlohmann::json paths = nlohmann::json::array();
    for (const auto& path : platform->open_files({}))
        if (path.is_absolute())
            paths.push_back(files::utf8_lossy(path.native()));
    // With no absolute path picked, the reply is an empty array rather than null, and no audit
    // entry is written.
    if (!paths.empty())
        record_audit(*state, "data.attachment.pick", { { "count", paths.size() } });
    return ipc::Reply::json(paths);
}

ipc::Reply open_attachments_folder(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto platform = QV_ARG(commands::platform(call));
    // This creates the folder when it is missing, so opening it works even before the first image
    // has been pasted.
    auto folder = attachments_folder(state->data_dir());
    if (!folder)
        return ipc::Reply::error_from_core(std::move(folder).error());
    std::string error;
    if (!platform->open_uri(files::file_uri(*folder), error))
        return ipc::Reply::error_from_core(
            CoreError::invalid_input(fmt::format("could not open the folder: {}", error)));
    record_audit(*state, "data.attachment.folder-open", nlohmann::json::object());
    return ipc::Reply::null();
}

} // namespace

Result<std::filesystem::path> attachments_folder(const std::filesystem::path& data_dir)
{
    auto folder = data_dir / "attachments";
    QV_TRY(files::create_private_folders(folder));
    return folder;
}

Result<std::filesystem::path> save_image(
    const std::filesystem::path& data_dir, std::span<const std::uint8_t> bytes, ids::UtcTime now)
{
    // Checked before the content is looked at: 0 and 26,214,401 bytes are refused, 26,214,400
    // still passes.
    if (bytes.empty() || bytes.size() > max_attachment_bytes)
        return std::unexpected(CoreError::invalid_input(
            fmt::format("attachment size {} is outside 1..={} bytes", bytes.size(), max_attachment_bytes)));
    auto kind = files::sniff_image(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!kind)
        return std::unexpected(CoreError::invalid_input("attachment is not a PNG, JPEG, GIF or WebP image"));

    // One reading of the clock names both the day folder and the file.
    auto stamp = ids::format_timestamp(now);
    auto folder = data_dir / "attachments" / stamp.substr(0, 10);
    QV_TRY(files::create_private_folders(folder));
    // The offsets rely on a stamp laid out as YYYY-MM-DDTHH:MM:SS: the first ten characters name
    // the day folder, and 11, 14 and 17 start the hour, minute and second. A paste at 07:08:09
    // becomes pasted-070809.
    auto base = fmt::format("pasted-{}{}{}", stamp.substr(11, 2), stamp.substr(14, 2), stamp.substr(17, 2));
    auto ext = files::image_extension(*kind);
    // The plain name is tried first, then -1 to -999, which allows 1000 files for one second and
    // extension. When all are taken, the loop ends in the InvalidInput below.
    for (int suffix = 0; suffix <= 999; ++suffix) {
        auto name = suffix == 0 ? fmt::format("{}.{}", base, ext) : fmt::format("{}-{}.{}", base, suffix, ext);
        auto path = folder / name;
        // Exclusive creation: two pastes in one second never overwrite each other.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Only a taken name moves on to the next suffix. Other errors, such as a full disk or
        // missing permission, would meet the next name as well, so they return at once.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return std::unexpected(io_error_from_errno(errno));
        auto written = files::write_fd(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        int closed = ::close(fd);
        // Some file systems report a failed write only at close, so its result counts too. A write
        // error that came first is kept, since it is the actual cause.
        if (written && closed != 0)
            written = std::unexpected(io_error_from_errno(errno));
        if (!written) {
            // A cut image would be inserted into the prompt as if it were whole.
            ::unlink(path.c_str());
            return std::unexpected(std::move(written).error());
        }
        return path;
    }
    return std::unexpected(CoreError::invalid_input("no free attachment name"));
}

void record_audit(app::AppState& state, std::string_view action, nlohmann::json details)
{
    commands::audit_user_action(state, action, std::move(details));
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("save_attachment", save_attachment);
    commands::add_blocking(dispatcher, "pick_attachments", pick_attachments);
    (void)dispatcher.add_sync("open_attachments_folder", open_attachments_folder);
}

} // namespace quorvane::commands::attachment_commands
