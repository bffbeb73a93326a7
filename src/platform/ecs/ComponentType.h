#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace ecs {

/// Process-wide dense index of a component type, assigned on first use.
using TypeId = std::uint32_t;

namespace detail {
TypeId NextTypeId();
template <class T>
std::string_view TypeNameOf() {
    // The compiler's own spelling of T, trimmed to the type; used by the debug hash and messages.
    std::string_view p = __PRETTY_FUNCTION__;
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
} // namespace detail

// Inlined into every attach and lookup: the first call of each type pays for the number, every
// later one only for the guard test.
template <class T>
[[gnu::always_inline]] inline TypeId TypeIdOf() {
    static const TypeId id = detail::NextTypeId();
    return id;
}

/// A component without fields is a tag: it takes no storage and filters match it without data.
template <class T>
inline constexpr bool IsTag = std::is_empty_v<T>;

/// A component type may declare `void Reset()`; the world runs it when such a component is removed,
/// directly or because its entity is destroyed.
template <class T>
concept HasReset = requires(T& c) {
    c.Reset();
};

} // namespace ecs
