#pragma once

#include "platform/ecs/World.h"
#include "platform/scene/Component.h"

namespace ui {

/// A screen extension (a button, a counter, an effect): receives the world and its screen's
/// entity once, when the screen is first created.
class AUIEntity : public platform::scene::Component {
public:
    virtual void Init(ecs::World& world, ecs::Entity screen) = 0;
};

} // namespace ui
