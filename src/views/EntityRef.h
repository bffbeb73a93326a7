#pragma once

#include "platform/ecs/Entity.h"
#include "platform/scene/Component.h"

namespace views {

/// On a spawned object: the entity it became. Other objects find an object's entity through it.
class EntityRef final : public platform::scene::Component {
public:
    ecs::Entity Entity;
};

} // namespace views
