#pragma once

#include "core/TypeName.h"

#include <stdexcept>
#include <string>
#include <typeindex>

namespace core {

/// Raised when no container of a chain binds the asked type: "<full type name> is not at container".
class InjectorException : public std::runtime_error {
public:
    explicit InjectorException(std::type_index missing)
        : std::runtime_error(TypeName(missing) + " is not at container"), Missing(missing) {}

    std::type_index Missing;
};

/// Raised when the object bound under a type is of another type than the one asked for.
class ComponentCastException : public std::runtime_error {
public:
    ComponentCastException(std::type_index held, std::type_index asked)
        : std::runtime_error("cannot convert the bound " + TypeName(held) + " to " + TypeName(asked)),
          Held(held), Asked(asked) {}

    std::type_index Held;
    std::type_index Asked;
};

} // namespace core
