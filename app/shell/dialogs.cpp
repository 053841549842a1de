/*
 * Runs the shell's modal GTK dialogs and parses the scripted answer that can stand in for a file
 * choice. The two dialog functions build a dialog, block in a nested main loop until it is
 * answered, copy the result out and then release the dialog, so no returned value points into a
 * widget. automation_dialog_answer uses no GTK and only splits text into paths.
 */
#include "app/shell/dialogs.h"

#include <fmt/format.h>

#include <string>

namespace quorvane::shell {

std::vector<std::filesystem::path> run_file_dialog(
    GtkWindow* parent, GtkFileChooserAction action, const host::FileDialogOptions& options, bool multiple)
{
    // A null title or button label makes GTK use its own default text.
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        options.title.empty() ? nullptr : options.title.c_str(), parent, action, nullptr, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_select_multiple(fc, multiple);
    if (!options.folder.empty())
        gtk_file_chooser_set_current_folder(fc, options.folder.c_str());
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
        gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
        if (!options.default_name.empty())
            gtk_file_chooser_set_current_name(fc, options.default_name.c_str());
    }
    // Without patterns no filter is added, since a filter with no rules would accept no file.
    if (!options.patterns.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        if (!options.filter_name.empty())
            gtk_file_filter_set_name(filter, options.filter_name.c_str());
        for (auto& p : options.patterns)
            gtk_file_filter_add_pattern(filter, p.c_str());
        // The chooser takes over the filter's floating reference, so it is not released here.
        gtk_file_chooser_add_filter(fc, filter);
    }
    std::vector<std::filesystem::path> out;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(fc);
        // The list and each name in it belong to the caller; the path copies the name before it is
        // freed.
        for (GSList* f = files; f; f = f->next) {
            out.emplace_back(static_cast<char*>(f->data));
            g_free(f->data);
        }
        g_slist_free(files);
    }
    // The native chooser is owned by this function, not by its parent window, so it is released on
    // cancel too.
    g_object_unref(chooser);
    return out;
}

std::optional<host::Secret> run_password_dialog(GtkWindow* parent, std::string_view reason, host::PasswordPrompt prompt)
{
    GtkWidget* dialog = gtk_dialog_new_with_buttons("Account password", parent,
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), "_Cancel", GTK_RESPONSE_CANCEL,
        "_Unlock", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 12);
    gtk_box_set_spacing(GTK_BOX(content), 8);
    std::string text = fmt::format("Enter your account password to {}.", reason);
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_container_add(GTK_CONTAINER(content), label);
    if (prompt == host::PasswordPrompt::after_wrong)
        gtk_container_add(GTK_CONTAINER(content), gtk_label_new("That password was wrong. Try again."));
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
    gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_PASSWORD);
    // Enter in the entry triggers the dialog's default response, set to accept above, so it acts
    // like the Unlock button.
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_container_add(GTK_CONTAINER(content), entry);
    gtk_widget_show_all(dialog);
    std::optional<host::Secret> answer;
    // The text is copied while the entry still holds it. Accepting an empty entry yields an answer
    // made from an empty string, while cancelling or closing yields none.
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
        answer.emplace(std::string(gtk_entry_get_text(GTK_ENTRY(entry))));
    gtk_entry_set_text(GTK_ENTRY(entry), "");
    gtk_widget_destroy(dialog);
    return answer;
}

std::vector<std::filesystem::path> automation_dialog_answer(
    std::string_view answer, bool multiple, const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    std::string_view rest = answer;
    while (!rest.empty()) {
        auto nl = rest.find('\n');
        auto line = rest.substr(0, nl);
        if (!line.empty()) {
            std::filesystem::path path { std::string(line) };
            // With folder "/srv", the lines "a.txt", "" and "/b/c" give "/srv/a.txt" and "/b/c":
            // the empty line is skipped and the absolute path stays as it is.
            out.push_back(path.is_relative() && !folder.empty() ? folder / path : path);
        }
        if (nl == std::string_view::npos)
            break;
        rest.remove_prefix(nl + 1);
    }
    if (!multiple && out.size() > 1)
        out.resize(1);
    return out;
}

} // namespace quorvane::shell
