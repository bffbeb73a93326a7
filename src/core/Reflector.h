#pragma once

#include "core/Inject.h"

#include <typeindex>
#include <vector>

namespace core {

/// The process-wide cache of injectable fields per type; filled on first use, never cleared.
/// Main thread only.
class Reflector {
public:
    /// The injectable fields of T in their declared order (empty without T::InjectFields).
    template <class T>
    static const std::vector<FieldInfo>& Reflect();

private:
    static const std::vector<FieldInfo>* TryGetCached(std::type_index type);
    static const std::vector<FieldInfo>& Store(std::type_index type, std::vector<FieldInfo> fields);
};

template <class T>
const std::vector<FieldInfo>& Reflector::Reflect() {
    const std::type_index type(typeid(T));
    if (const std::vector<FieldInfo>* cached = TryGetCached(type)) return *cached;
    std::vector<FieldInfo> fields;
    if constexpr (HasInjectFields<T>) {
        Inject<T> inject(fields);
        T::InjectFields(inject);
    }
    return Store(type, std::move(fields));
}

} // namespace core

#include "core/ObjectRef.h"
