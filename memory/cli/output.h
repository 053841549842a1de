#pragma once

#include "memory/cli/i18n.h"
#include "memory/error.h"

#include <string>
#include <string_view>

namespace quorvane::cli {

// Where a command's lines go: a file descriptor written without buffering (the process's
// standard output, whose one writer this is), or a string when a test runs the command.
class Output {
public:
    explicit Output(int fd) : m_fd(fd) { }
    explicit Output(std::string& capture) : m_capture(&capture) { }

    // Io error with the system's text when the bytes cannot be written.
    MemoryResult<void> write(std::string_view bytes);
    // The text and a line feed.
    MemoryResult<void> line(std::string_view text);
    // A catalogue message in the user's language, and a line feed.
    MemoryResult<void> say(std::string_view id, const i18n::MessageArgs& args = {});

private:
    int m_fd = -1;
    std::string* m_capture = nullptr;
};

// Writes everything to the descriptor, repeating interrupted and partial writes; 0 or the errno.
int write_all(int fd, std::string_view bytes);

} // namespace quorvane::cli
