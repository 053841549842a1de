#pragma once

#include "app/ipc/dispatcher.h"
#include "core/expected.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Reading a handler's states and arguments. A handler takes them one by one in its declared
// order; the first that cannot be read is the call's plain-text rejection and the handler does
// nothing else. Keys a handler does not read are ignored; an optional argument that is absent or
// null reads as none. Type errors describe the kind of value found, never the value itself (it
// may be a passcode).

namespace quorvane::ipc {

template<typename T>
using ArgResult = Expected<T, Reply>;

namespace detail {

// "null", "boolean", "integer", "floating point", "string", "sequence" or "map".
std::string_view describe(const nlohmann::json& value);
std::string invalid_type(const nlohmann::json& found, std::string_view expected);
std::string invalid_value(const nlohmann::json& found, std::string_view expected);
Reply arg_rejection(std::string_view command, std::string_view key, std::string_view cause);
// The argument's value, or the rejection for a missing key or a raw body. Null when absent and
// `optional`.
ArgResult<const nlohmann::json*> lookup(const Call& call, std::string_view key, bool optional);

template<typename T>
struct is_optional : std::false_type {
};
template<typename T>
struct is_optional<std::optional<T>> : std::true_type {
    using inner = T;
};

template<typename T>
inline constexpr bool is_unsigned_int
    = std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::uint64_t>;

template<typename T>
constexpr std::string_view int_name()
{
    if constexpr (std::is_same_v<T, std::uint16_t>)
        return "u16";
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return "u32";
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return "u64";
    else
        return "i64";
}

} // namespace detail

// Turns one JSON value into T, or the cause of the failure ("invalid type: string, expected
// u16"). Supported: std::string, bool, std::uint16_t, std::uint32_t, std::uint64_t,
// std::int64_t, nlohmann::json (any value), std::pair<std::string, std::string> (a two-element
// array), std::vector<T> and std::optional<T> (null is none) of those.
template<typename T>
Expected<T, std::string> decode(const nlohmann::json& value)
{
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return value;
    } else if constexpr (detail::is_optional<T>::value) {
        if (value.is_null())
            return T {};
        auto inner = decode<typename detail::is_optional<T>::inner>(value);
        if (!inner)
            return std::unexpected(std::move(inner).error());
        return T { std::move(*inner) };
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            return std::unexpected(detail::invalid_type(value, "a string"));
        return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            return std::unexpected(detail::invalid_type(value, "a boolean"));
        return value.get<bool>();
    } else if constexpr (detail::is_unsigned_int<T>) {
        if (!value.is_number_integer())
            return std::unexpected(detail::invalid_type(value, detail::int_name<T>()));
        // A value built in code may hold a non-negative number as a signed integer.
        if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0)
            return std::unexpected(detail::invalid_value(value, detail::int_name<T>()));
        auto v = value.get<std::uint64_t>();
        if (v > std::numeric_limits<T>::max())
            return std::unexpected(detail::invalid_value(value, detail::int_name<T>()));
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::unexpected(detail::invalid_value(value, "i64"));
            return static_cast<std::int64_t>(v);
        }
        if (value.is_number_integer())
            return value.get<std::int64_t>();
        return std::unexpected(detail::invalid_type(value, "i64"));
    } else if constexpr (std::is_same_v<T, std::pair<std::string, std::string>>) {
        if (!value.is_array())
            return std::unexpected(detail::invalid_type(value, "a tuple of size 2"));
        if (value.size() != 2)
            return std::unexpected(fmt::format("invalid length {}, expected a tuple of size 2", value.size()));
        auto first = decode<std::string>(value[0]);
        if (!first)
            return std::unexpected(std::move(first).error());
        auto second = decode<std::string>(value[1]);
        if (!second)
            return std::unexpected(std::move(second).error());
        return T { std::move(*first), std::move(*second) };
    } else {
        using Element = typename T::value_type;
        static_assert(std::is_same_v<T, std::vector<Element>>, "unsupported argument type");
        if (!value.is_array())
            return std::unexpected(detail::invalid_type(value, "a sequence"));
        T out;
        out.reserve(value.size());
        for (const auto& item : value) {
            auto element = decode<Element>(item);
            if (!element)
                return std::unexpected(std::move(element).error());
            out.push_back(std::move(*element));
        }
        return out;
    }
}

// The argument `key` of the call, read as T (see `decode`; std::optional<T> for an optional
// argument). Rejects with "invalid args `key` for command `name`: cause".
template<typename T>
ArgResult<T> arg(const Call& call, std::string_view key)
{
    constexpr bool optional = detail::is_optional<T>::value;
    auto found = detail::lookup(call, key, optional);
    if (!found)
        return std::unexpected(std::move(found).error());
    if (*found == nullptr)
        return T {};
    auto value = decode<T>(**found);
    if (!value)
        return std::unexpected(detail::arg_rejection(call.name, key, value.error()));
    return std::move(*value);
}

// A channel argument ({"__qvChannel": id}) bound to the call's page.
ArgResult<PageChannel> channel_arg(const Call& call, std::string_view key);

// Takes the call's raw byte body out of the call; a JSON body is rejected with a text naming
// the command.
ArgResult<Bytes> raw_body(Call& call);

// A field of a record argument (a JSON object such as the `request` of `terminal_spawn`): a
// missing required field is "missing field `name`"; an optional one absent or null is none.
template<typename T>
Expected<T, std::string> field(const nlohmann::json& record, std::string_view name)
{
    auto it = record.find(name);
    if (it == record.end()) {
        if constexpr (detail::is_optional<T>::value)
            return T {};
        else
            return std::unexpected(fmt::format("missing field `{}`", name));
    }
    return decode<T>(*it);
}

// A record argument: the argument must be a JSON object; `read` builds T from it with `field`
// and returns its cause of failure, which is rejected like any other argument error.
template<typename T, typename Read>
ArgResult<T> record_arg(const Call& call, std::string_view key, Read&& read)
{
    auto found = detail::lookup(call, key, false);
    if (!found)
        return std::unexpected(std::move(found).error());
    const nlohmann::json& value = **found;
    if (!value.is_object())
        return std::unexpected(detail::arg_rejection(call.name, key, detail::invalid_type(value, "a map")));
    Expected<T, std::string> out = read(value);
    if (!out)
        return std::unexpected(detail::arg_rejection(call.name, key, out.error()));
    return std::move(*out);
}

// The registered state of type T named `param` by the handler; rejected with "state not managed
// for field `param` on command `name`" when it was never registered.
Reply state_rejection(std::string_view command, std::string_view param);

template<typename T>
ArgResult<std::shared_ptr<T>> state(const Call& call, std::string_view param)
{
    std::shared_ptr<T> value = call.states ? call.states->find<T>() : nullptr;
    if (!value)
        return std::unexpected(state_rejection(call.name, param));
    return value;
}

// Levels of nesting a page's command arguments may use. A value nested thousands deep
// overflows the stack of the web engine's serialisation, so the page refuses such calls before
// sending them and the shell refuses any that still arrive.
inline constexpr std::size_t max_call_nesting = 64;

// The deepest nesting of arrays and objects in a JSON text, in one pass without parsing
// (brackets inside strings do not count); 0 for a scalar.
std::size_t json_text_nesting(std::string_view text);

} // namespace quorvane::ipc

// Unwraps an ArgResult inside a handler that returns a Reply, or returns its rejection.
#define QV_ARG(expr)                                  \
    ({                                                \
        auto&& qv_arg_result_ = (expr);               \
        if (!qv_arg_result_)                          \
            return std::move(qv_arg_result_).error(); \
        std::move(qv_arg_result_).value();            \
    })
