#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/secret.h"

namespace quorvane::host {

// Which asking of the account password this is: the first, or one after a wrong answer.
enum class PasswordPrompt : std::uint8_t {
    first,
    after_wrong,
};

// What a file dialog shows. `title` is the window title; `default_name` only for saving.
struct FileDialogOptions {
    std::string title;
    std::string default_name;
    std::vector<std::string> patterns; // "*.jsonl"; empty means any file
    std::string filter_name;           // the name the dialog shows for `patterns` ("JSON Lines")
    std::filesystem::path folder;      // where the chooser opens; empty leaves it to the desktop
};

// What asking the main window to change its capture protection came to.
enum class CaptureChange : std::uint8_t {
    done,
    no_window,
    failed,
};

// What the program needs of its window shell. The window shell implements it on GTK; tests of
// the host implement it with a recorder. Every member may be called from any thread: the shell
// carries the work to its main thread.
class Platform {
public:
    virtual ~Platform() = default;

    // Delivers a global event ("quorvane://quit-requested") with its payload (one compact JSON
    // text) to the page, after every event and channel message sent before it.
    virtual void emit(std::string_view event, std::string_view payload_json) = 0;

    // Delivers one channel message to the page: a JSON text, or raw bytes (terminal output).
    // The page drops a message for a channel it does not have (one of a page since reloaded).
    virtual void send_channel_json(std::uint64_t channel, std::string_view json_text) = 0;
    virtual void send_channel_bytes(std::uint64_t channel, std::span<const std::uint8_t> bytes) = 0;

    // Asks the event loop to end with this exit code; the request reaches the run-event handler
    // with its code, so it passes the quit gate.
    virtual void exit(int code) = 0;

    // Marks the process to start its own executable again once the exit event has run.
    virtual void set_restart_on_exit() = 0;

    // Starts the executable again as a detached process and ends this one at once.
    [[noreturn]] virtual void restart() = 0;

    // Ends the process at once with this status, without the exit event (after a relaunch has
    // started the new instance).
    [[noreturn]] virtual void end_process(int status) = 0;

    // Native dialogs; they block the calling thread (never the main thread's loop) until the
    // user answers. None, or an empty list, when the user cancelled.
    virtual std::optional<std::filesystem::path> open_file(const FileDialogOptions& options) = 0;
    virtual std::vector<std::filesystem::path> open_files(const FileDialogOptions& options) = 0;
    virtual std::optional<std::filesystem::path> save_file(const FileDialogOptions& options) = 0;

    // Opens a URL or a folder with the system's default handler; false with `error` set when
    // the system could not.
    virtual bool open_uri(const std::string& uri, std::string& error) = 0;

    // Asks the desktop to draw the user's attention to the window (informational).
    virtual void request_attention() = 0;

    // Turns the main window's protection from other programs' screen captures on or off;
    // `failed` with `error` set when the window system cannot, `no_window` once it is gone.
    virtual CaptureChange set_capture_protected(bool on, std::string& error) = 0;

    // Whether the account-password dialog can be shown (there is a window to show it over).
    virtual bool can_ask_password() { return false; }
    // The modal account-password dialog over the main window, `reason` as its text; `prompt`
    // says whether an earlier answer was wrong. Blocks the calling thread until answered; none
    // when cancelled.
    virtual std::optional<Secret> ask_password(std::string_view reason, PasswordPrompt prompt)
    {
        (void)reason;
        (void)prompt;
        return std::nullopt;
    }
};

} // namespace quorvane::host
