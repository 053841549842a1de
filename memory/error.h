#pragma once

#include "core/error.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quorvane {

// The memory library's own failure kinds; `core` wraps a CoreError whole.
enum class MemoryErrorKind : std::uint8_t {
    core,
    invalid_input,
    not_found,
    config,
    git,
    refused,
    io,
};

// The one error of the memory and fold library. A wrapped core error keeps the core's code and
// display text, so every boundary (tool results, command-line lines) shows the same two things.
struct MemoryError {
    MemoryErrorKind kind = MemoryErrorKind::core;
    std::string text;
    CoreError core { CoreErrorKind::database, {} };

    // Implicit so that QV_TRY of a core call works inside memory functions.
    MemoryError(CoreError error) : kind(MemoryErrorKind::core), core(std::move(error)) { }

    static MemoryError invalid_input(std::string text);
    static MemoryError not_found(std::string text);
    static MemoryError config(std::string text);
    static MemoryError git(std::string text);
    static MemoryError refused(std::string text);
    static MemoryError io(std::string text);
    // Io error from an errno value, with the system's text.
    static MemoryError io_from_errno(int err);

    // "invalid input: {}", "not found: {}", "config error: {}", "git: {}", "not allowed: {}",
    // "io error: {}", or the core's own display text.
    std::string display() const;
    // "invalid-input", "not-found", "config", "git", "refused", "io", or the core's code.
    std::string_view code() const;

    bool operator==(const MemoryError&) const = default;

private:
    MemoryError(MemoryErrorKind kind, std::string text) : kind(kind), text(std::move(text)) { }
};

template<typename T>
using MemoryResult = Expected<T, MemoryError>;

} // namespace quorvane
