#pragma once

#include <string>
#include <variant>

namespace platform::scene {

/// The argument of a method call named in a file (an event call) or in code: none, or one value.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

} // namespace platform::scene
