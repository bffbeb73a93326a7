#pragma once

#include "platform/ecs/World.h"
#include "platform/scene/Component.h"

namespace views {

/// A component of a scene object that receives the object's entity when its view element spawns.
class ViewComponent : public platform::scene::Component {
public:
    /// Called once per spawn, after the element's OnSpawn. `parentOnScene` is always true.
    virtual void EntityInit(ecs::Entity ecsEntity, ecs::World& ecsWorld, bool parentOnScene) = 0;
};

} // namespace views
