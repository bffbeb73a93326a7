#pragma once

#include <functional>
#include <string>
#include <typeindex>

namespace core {

class ObjectRef;

/// `value` as a T (see ObjectRef::As); declared here so field setters need no complete ObjectRef.
template <class T>
T* ObjectCast(const ObjectRef& value);

/// One injectable field: its name, the type looked up for it, and how to set it on an owner.
struct FieldInfo {
    std::string Name;
    std::type_index Type;
    std::function<void(void* owner, const ObjectRef& value)> Set;
};

} // namespace core
