#pragma once
// The step every container list shares: an engine object listed as a self-registering component.

#include "core/IComponent.h"
#include "core/IContainer.h"
#include "core/InjectorException.h"
#include "platform/scene/Object.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace core::detail {

/// Calls `IComponent::Register(container)` on `entry`. A missing entry (never set or destroyed) or
/// one that is no IComponent is a type-conversion error: ComponentCastException naming `where`.
inline void RegisterEntry(platform::scene::Object* entry, IContainer& container) {
    if (entry == nullptr) throw ComponentCastException(typeid(std::nullptr_t), typeid(IComponent));
    auto* component = dynamic_cast<IComponent*>(entry);
    if (component == nullptr) throw ComponentCastException(typeid(*entry), typeid(IComponent));
    component->Register(container);
}

} // namespace core::detail
