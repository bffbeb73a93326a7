#pragma once
// Readable type names for error messages: "currency::Wallets" rather than a mangled symbol.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace core {

/// The demangled, namespace-qualified name of `type`; the raw name when it cannot be demangled.
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

} // namespace core
