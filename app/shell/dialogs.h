#pragma once

#include "app/host/platform.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// The shell's modal dialogs. Run on the main thread; `parent` may be null once the window is gone.
namespace quorvane::shell {

// The desktop's file chooser for opening one or several files or for saving one (with the
// overwrite question); the chosen paths, none when cancelled.
std::vector<std::filesystem::path> run_file_dialog(
    GtkWindow* parent, GtkFileChooserAction action, const host::FileDialogOptions& options, bool multiple);

// What a file dialog answers under automation: the answer's non-empty lines as paths, only the
// first when one is asked for. A relative line is taken in the folder the dialog opens at, as a
// name chosen there would be, so a test can tell where that was.
std::vector<std::filesystem::path> automation_dialog_answer(
    std::string_view answer, bool multiple, const std::filesystem::path& folder);

// The account password dialog; none when cancelled. The entry's buffer is emptied before it goes,
// so the typed text does not linger in the widget's memory.
std::optional<host::Secret> run_password_dialog(
    GtkWindow* parent, std::string_view reason, host::PasswordPrompt prompt);

} // namespace quorvane::shell
