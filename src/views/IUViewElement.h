#pragma once

#include "platform/ecs/World.h"

namespace views {

class IUViewElement {
public:
    virtual ~IUViewElement() = default;
    /// Spawns a copy of the element's object as `entity`, leaving the element itself in place.
    virtual void Allocate(ecs::Entity entity, ecs::World& world) = 0;
};

} // namespace views
