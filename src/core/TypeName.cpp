/*
 * Turns a type_index into readable text through the C++ ABI demangler.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

std::string TypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so std::free must release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) return type.name();
    return demangled.get();
}

} // namespace core
