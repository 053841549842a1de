#pragma once

#include <expected>
#include <type_traits>
#include <utility>

namespace quorvane {

// std::expected that a caller cannot drop unread: libstdc++ 12 does not mark std::expected
// [[nodiscard]], so with a bare alias an ignored failure compiled silently. Each layer names its
// own error with it (`Result`, `session::SessionResult`, `MemoryResult`, …).
template<typename T, typename E>
class [[nodiscard]] Expected : public std::expected<T, E> {
public:
    using Base = std::expected<T, E>;
    using Base::Base;

    Expected() = default;
    Expected(const Base& other) : Base(other) { }
    Expected(Base&& other) : Base(std::move(other)) { }

    // Assigns a value, an error (std::unexpected) or a std::expected. Not the base's operators
    // themselves: beside this type's own they would make `result = {}` ambiguous.
    template<typename U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Expected>) Expected& operator=(U&& other)
    {
        Base::operator=(std::forward<U>(other));
        return *this;
    }

    // Without it, comparing two results would pick std::expected's comparison with a plain value,
    // which then compares the value with the other result.
    template<typename U, typename G>
    friend constexpr bool operator==(const Expected& x, const Expected<U, G>& y)
    {
        return static_cast<const Base&>(x) == static_cast<const std::expected<U, G>&>(y);
    }
};

} // namespace quorvane
