/*
 * Reads documents, images and file facts for the viewer and lets the user choose a file. Every
 * path that arrives as text passes through resolve_path before the file system is touched, so the
 * handlers work on absolute paths only. Opening and picking leave audit entries once they have
 * succeeded; the other reads leave none.
 */
#include "app/commands/doc_commands.h"

#include "app/commands/common.h"
#include "core/files.h"

#include <sys/stat.h>

namespace quorvane::commands::doc_commands {

namespace {

ipc::Reply doc_read(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto path_text = QV_ARG(ipc::arg<std::string>(call, "path"));
    auto reload = QV_ARG(ipc::arg<bool>(call, "reload"));
    auto path = resolve_path(path_text);
    if (!path)
        return ipc::Reply::error_from_core(std::move(path).error());
    auto doc = files::read_document(*path);
    if (!doc)
        return ipc::Reply::error_from_core(std::move(doc).error());
    // A reload is the same document read again, so only the first opening is recorded. The entry
    // holds kind and size, not the path.
    if (!reload)
        record_audit(*state, "data.doc.open", { { "kind", files::to_string(doc->kind) }, { "bytes", doc->stat.size } });
    return commands::ordered_reply(files::to_json(*doc));
}

ipc::Reply doc_image(ipc::Call& call)
{
    auto path_text = QV_ARG(ipc::arg<std::string>(call, "path"));
    auto path = resolve_path(path_text);
    if (!path)
        return ipc::Reply::error_from_core(std::move(path).error());
    auto bytes = files::read_image(*path);
    if (!bytes)
        return ipc::Reply::error_from_core(std::move(bytes).error());
    return ipc::Reply::bytes(ipc::Bytes(bytes->begin(), bytes->end()));
}

ipc::Reply doc_stat(ipc::Call& call)
{
    auto path_text = QV_ARG(ipc::arg<std::string>(call, "path"));
    auto path = resolve_path(path_text);
    if (!path)
        return ipc::Reply::error_from_core(std::move(path).error());
    auto stat = files::stat_file(*path);
    if (!stat)
        return ipc::Reply::error_from_core(std::move(stat).error());
    return commands::ordered_reply(files::to_json(*stat));
}

// Takes the unresolved result so that callers need no check of their own: a path that failed to
// resolve is simply no folder. stat follows symbolic links, so a link to a folder counts as one.
bool is_folder(const Result<std::filesystem::path>& path)
{
    struct stat st { };
    return path && ::stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A relative or missing path answers false here, where the other reads would answer with an error.
ipc::Reply doc_is_dir(ipc::Call& call)
{
    auto path_text = QV_ARG(ipc::arg<std::string>(call, "path"));
    return ipc::Reply::json(is_folder(resolve_path(path_text)));
}

// Runs on the blocking pool: the dialog blocks only that thread.
ipc::Reply doc_pick(ipc::Call& call)
{
    auto state = QV_ARG(commands::app_state(call));
    auto platform = QV_ARG(commands::platform(call));
    auto folder_text = QV_ARG(ipc::arg<std::optional<std::string>>(call, "folder"));
    host::FileDialogOptions options;
    // A folder that is gone (or never was one) leaves the chooser where the desktop opens it.
    if (folder_text) {
        auto folder = resolve_path(*folder_text);
        if (is_folder(folder))
            options.folder = *folder;
    }
    auto picked = platform->open_file(options);
    // Closing the dialog without a choice is answered with null and leaves no audit entry.
    if (!picked)
        return ipc::Reply::null();
    record_audit(*state, "data.doc.pick", nlohmann::json::object());
    return ipc::Reply::json(files::utf8_lossy(picked->native()));
}

} // namespace

// With the home folder /home/u, "~/a.md" drops its first two characters and becomes /home/u/a.md.
// "~bob/a.md" matches neither form, stays relative and is refused, as is "~/a.md" when there is no
// home folder.
Result<std::filesystem::path> resolve_path(std::string_view text)
{
    std::filesystem::path path(text);
    if (auto home = files::home_folder()) {
        if (text == "~")
            path = *home;
        else if (text.starts_with("~/"))
            path = std::filesystem::path(*home) / text.substr(2);
    }
    // Checked after the expansion, so a home folder that is itself relative is refused too.
    // Without this a relative path would be read against the program's working directory.
    if (path.empty() || !path.native().starts_with('/'))
        return std::unexpected(CoreError::invalid_input("the path must be absolute"));
    return path;
}

void record_audit(app::AppState& state, std::string_view action, nlohmann::json details)
{
    commands::audit_user_action(state, action, std::move(details));
}

void register_commands(ipc::Dispatcher& dispatcher)
{
    (void)dispatcher.add_sync("doc_read", doc_read);
    (void)dispatcher.add_sync("doc_image", doc_image);
    (void)dispatcher.add_sync("doc_stat", doc_stat);
    (void)dispatcher.add_sync("doc_is_dir", doc_is_dir);
    commands::add_blocking(dispatcher, "doc_pick", doc_pick);
}

} // namespace quorvane::commands::doc_commands
