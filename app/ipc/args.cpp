/*
 * Finds a handler's arguments in a call and words the rejection when one cannot be read. A value
 * is located by key as a pointer into the call's own JSON, so the call must outlive it, and is
 * then decoded; failures carry the key and command in their text. A call holds either JSON or raw
 * bytes, so the readers test which before opening the variant.
 */
#include "app/ipc/args.h"

#include <algorithm>

namespace quorvane::ipc {

namespace detail {

std::string_view describe(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "boolean";
    // The parser stores non-negative integers as unsigned and negative ones as signed, so both
    // share one word.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "integer";
    case nlohmann::json::value_t::number_float:
        return "floating point";
    case nlohmann::json::value_t::string:
        return "string";
    case nlohmann::json::value_t::array:
        return "sequence";
    case nlohmann::json::value_t::object:
        return "map";
    case nlohmann::json::value_t::binary:
        return "bytes";
    case nlohmann::json::value_t::discarded:
        break;
    }
    return "unknown value";
}

std::string invalid_type(const nlohmann::json& found, std::string_view expected)
{
    return fmt::format("invalid type: {}, expected {}", describe(found), expected);
}

// For the right kind out of range: 70000 read as u16 gives "invalid value: integer, expected u16".
std::string invalid_value(const nlohmann::json& found, std::string_view expected)
{
    return fmt::format("invalid value: {}, expected {}", describe(found), expected);
}

Reply arg_rejection(std::string_view command, std::string_view key, std::string_view cause)
{
    return Reply::rejection(fmt::format("invalid args `{}` for command `{}`: {}", key, command, cause));
}

ArgResult<const nlohmann::json*> lookup(const Call& call, std::string_view key, bool optional)
{
    if (call.has_raw_body())
        return std::unexpected(arg_rejection(call.name, key,
            fmt::format(
                "command {} expected a value for key {} but the IPC call used a bytes payload", call.name, key)));
    const auto& args = std::get<nlohmann::json>(call.args);
    const nlohmann::json* found = nullptr;
    if (args.is_object()) {
        auto it = args.find(key);
        if (it != args.end())
            found = &*it;
    }
    // A null under a required key is passed on as found, so decoding reports a wrong type rather
    // than a missing key. Arguments that are not an object count as having no keys.
    if (found == nullptr || (optional && found->is_null())) {
        if (optional)
            return static_cast<const nlohmann::json*>(nullptr);
        return std::unexpected(
            arg_rejection(call.name, key, fmt::format("command {} missing required key {}", call.name, key)));
    }
    return found;
}

} // namespace detail

ArgResult<PageChannel> channel_arg(const Call& call, std::string_view key)
{
    auto found = detail::lookup(call, key, false);
    if (!found)
        return std::unexpected(std::move(found).error());
    const nlohmann::json& value = **found;
    // The contains test comes first because indexing a const JSON object requires the key to
    // exist. An object without it yields "invalid type: map, expected a channel".
    auto id = value.is_object() && value.contains(channel_key)
        ? decode<std::uint64_t>(value[std::string(channel_key)])
        : Expected<std::uint64_t, std::string>(std::unexpected(detail::invalid_type(value, "a channel")));
    if (!id)
        return std::unexpected(detail::arg_rejection(call.name, key, id.error()));
    if (!call.page)
        return std::unexpected(detail::arg_rejection(call.name, key, "the call came from no page"));
    return PageChannel(call.page, *id);
}

ArgResult<Bytes> raw_body(Call& call)
{
    if (!call.has_raw_body())
        return std::unexpected(
            Reply::rejection(fmt::format("command {} expected a raw byte body but the IPC call used JSON", call.name)));
    // The variant still holds Bytes afterwards, so has_raw_body stays true although the contents
    // have been taken.
    return std::move(std::get<Bytes>(call.args));
}

Reply state_rejection(std::string_view command, std::string_view param)
{
    return Reply::rejection(fmt::format("state not managed for field `{}` on command `{}`", param, command));
}

std::size_t json_text_nesting(std::string_view text)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // In [{"a":"]"}] the depth reaches 1, then 2; the quoted bracket is passed over and
            // the result is 2.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Guarded above because the unsigned depth would wrap on a stray closing bracket.
            --depth;
        }
    }
    return deepest;
}

} // namespace quorvane::ipc
