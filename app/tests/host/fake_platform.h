/*
 * Stands in for the window shell: it stores emitted events, channel messages and exit codes in
 * public lists and answers the remaining requests with fixed results. The recording methods share
 * one mutex, so they can be called from several threads; code that reads the lists while such
 * calls may still run has to lock it too. Tests that need other answers override the methods.
 */
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/host/platform.h"

namespace quorvane::host::testing {

// Thrown where the real shell would end the process, so a test can see that it did.
struct ProcessEnded {
    int status;
    // True from restart(), false from end_process(), which also passes on its status.
    bool restarted;
};

// Records what the program asks of its window shell.
class FakePlatform : public Platform {
public:
    void emit(std::string_view event, std::string_view payload) override
    {
        std::lock_guard lock(mutex);
        events.emplace_back(std::string(event), std::string(payload));
    }
    void send_channel_json(std::uint64_t id, std::string_view text) override
    {
        std::lock_guard lock(mutex);
        channel_messages.emplace_back(id, std::string(text));
    }
    // Bytes go into the same list as JSON text, in order of arrival, so an entry does not tell
    // which call made it.
    void send_channel_bytes(std::uint64_t id, std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(mutex);
        channel_messages.emplace_back(id, std::string(bytes.begin(), bytes.end()));
    }
    // Returns to the caller, unlike restart() and end_process(), which throw because they must not
    // return.
    void exit(int code) override
    {
        std::lock_guard lock(mutex);
        exits.push_back(code);
    }
    void set_restart_on_exit() override { restart_on_exit = true; }
    [[noreturn]] void restart() override { throw ProcessEnded { 0, true }; }
    [[noreturn]] void end_process(int status) override { throw ProcessEnded { status, false }; }
    std::optional<std::filesystem::path> open_file(const FileDialogOptions&) override { return std::nullopt; }
    std::vector<std::filesystem::path> open_files(const FileDialogOptions&) override { return {}; }
    std::optional<std::filesystem::path> save_file(const FileDialogOptions&) override { return std::nullopt; }
    bool open_uri(const std::string&, std::string&) override { return true; }
    void request_attention() override { }
    CaptureChange set_capture_protected(bool, std::string&) override { return CaptureChange::done; }

    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<std::pair<std::uint64_t, std::string>> channel_messages;
    std::vector<int> exits;
    bool restart_on_exit = false;
};

} // namespace quorvane::host::testing
