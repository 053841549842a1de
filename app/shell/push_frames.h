#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace quorvane::shell {

// One push waiting for the page: a JSON item (["e", name, payload] for an event,
// ["c", channel, "j", message] for a channel message) or raw output bytes for a channel.
struct Push {
    enum class Kind { event, channel, bytes };
    // The item's JSON text, or for `bytes` the output itself.
    std::string text;
    Kind kind;
    std::uint64_t bytes_channel = 0;
};

// Takes the next delivery's pushes out of `pending`, about `max_bytes` of them (a single larger
// push goes alone). Events and channel messages keep their place: each goes in its turn, and no
// push passes one. Between them, output bytes are taken one push per channel in turns, the
// channel with the least waiting first, so a channel with a little output waiting (a key's echo)
// goes in the next delivery instead of behind the backlog of channels that stream; each channel's
// bytes keep their order.
std::vector<Push> take_batch(std::deque<Push>& pending, std::size_t max_bytes);

// The WebKit user message that carries one batch to the page extension (page_extension/).
inline constexpr const char* push_message_name = "quorvane.push";

// The body of one delivery to the page: the pushes in order, each one frame.
//   'j', u32 length, the item's JSON text (UTF-8)
//   'b', u64 channel, u32 length, the bytes
// Integers are little-endian. Bytes travel as they are, so output costs the page no decoding.
std::string encode_pushes(std::span<const Push> pushes);

} // namespace quorvane::shell
