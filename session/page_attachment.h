#pragma once

#include "core/store/blocks.h"
#include "session/channel.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quorvane::session {

// How the shell ended, as the pump observed it.
struct ShellExit {
    bool ended = false;
    std::optional<std::uint32_t> code;
    bool operator==(const ShellExit&) const = default;
};

// The page a session's output goes to, and what a page that attaches later is told besides the
// replayed output: the last working folder, the block now running and the shell's end. A send to
// a page that has gone is ignored; the page's reload detaches it.
struct PageAttachment {
    std::optional<SessionChannels> channels; // none while no page is attached
    std::optional<store::blocks::BlockEvent> last_cwd;
    std::optional<store::blocks::BlockEvent> running_block; // a started event
    ShellExit exit;

    // The attached page acknowledges parsed output, so its pace holds the reader.
    bool paced() const { return channels && channels->on_data && channels->on_data->acknowledges(); }
    // One batch of output to the page on onData.
    void send_output(std::span<const std::uint8_t> batch) const;
    // A block event: kept for a later attach (started and cwd; finished clears the running block)
    // and sent on onBlock.
    void publish(const store::blocks::BlockEvent& event);
    // The shell's end: kept, and sent on onExit.
    void shell_ended(std::optional<std::uint32_t> code);
};

} // namespace quorvane::session
