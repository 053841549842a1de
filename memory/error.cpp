/*
 * Builds the library's errors and renders each as a display sentence and a short code. The
 * factories set a kind together with its text, while a wrapped core error enters through the
 * implicit constructor and leaves text empty. Both renderers switch on the kind and hand a core
 * error on to the core's own methods.
 */
#include "memory/error.h"

#include <cstring>
#include <fmt/format.h>

namespace quorvane {

MemoryError MemoryError::invalid_input(std::string text)
{
    return { MemoryErrorKind::invalid_input, std::move(text) };
}

MemoryError MemoryError::not_found(std::string text)
{
    return { MemoryErrorKind::not_found, std::move(text) };
}

MemoryError MemoryError::config(std::string text)
{
    return { MemoryErrorKind::config, std::move(text) };
}

MemoryError MemoryError::git(std::string text)
{
    return { MemoryErrorKind::git, std::move(text) };
}

MemoryError MemoryError::refused(std::string text)
{
    return { MemoryErrorKind::refused, std::move(text) };
}

MemoryError MemoryError::io(std::string text)
{
    return { MemoryErrorKind::io, std::move(text) };
}

// Takes the number as an argument so the caller can save errno before another call changes it. On
// Linux, 2 gives "No such file or directory (os error 2)", which display then prefixes with "io
// error: ".
MemoryError MemoryError::io_from_errno(int err)
{
    return io(fmt::format("{} (os error {})", std::strerror(err), err));
}

std::string MemoryError::display() const
{
    switch (kind) {
    case MemoryErrorKind::core:
        return core.display();
    case MemoryErrorKind::invalid_input:
        return fmt::format("invalid input: {}", text);
    case MemoryErrorKind::not_found:
        return fmt::format("not found: {}", text);
    case MemoryErrorKind::config:
        return fmt::format("config error: {}", text);
    case MemoryErrorKind::git:
        return fmt::format("git: {}", text);
    case MemoryErrorKind::refused:
        return fmt::format("not allowed: {}", text);
    case MemoryErrorKind::io:
        return fmt::format("io error: {}", text);
    }
    // Reached only by a value outside the enum; a new kind needs a case here and in code.
    return text;
}

std::string_view MemoryError::code() const
{
    switch (kind) {
    case MemoryErrorKind::core:
        return core.code();
    case MemoryErrorKind::invalid_input:
        return "invalid-input";
    case MemoryErrorKind::not_found:
        return "not-found";
    case MemoryErrorKind::config:
        return "config";
    case MemoryErrorKind::git:
        return "git";
    case MemoryErrorKind::refused:
        return "refused";
    case MemoryErrorKind::io:
        return "io";
    }
    return "io";
}

} // namespace quorvane
