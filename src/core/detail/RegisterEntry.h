#pragma once
// The step every container list shares: an engine object listed as a self-registering component.

#include "core/IComponent.h"
#include "core/IContainer.h"
#include "core/InjectorException.h"
#include "platform/scene/Object.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace core::detail {

/// std::logic_error for an entry of a list that was never set or whose target is gone.
[[noreturn]] inline void ThrowMissingEntry(std::string_view owner, std::string_view list, std::size_t index) {
    throw std::logic_error(std::string(owner) + ": " + std::string(list) + "[" + std::to_string(index) +
                           "] is not set or its target was destroyed");
}

/// Calls `IComponent::Register(container)` on entry `index` of `list`. A missing entry is
/// ThrowMissingEntry; one that is no IComponent is a type-conversion error (ComponentCastException).
inline void RegisterEntry(platform::scene::Object* entry, IContainer& container, std::string_view owner,
                          std::string_view list, std::size_t index) {
    if (entry == nullptr) ThrowMissingEntry(owner, list, index);
    auto* component = dynamic_cast<IComponent*>(entry);
    if (component == nullptr) throw ComponentCastException(typeid(*entry), typeid(IComponent));
    component->Register(container);
}

} // namespace core::detail
