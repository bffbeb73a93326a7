#pragma once

#include "views/ViewElement.h"

namespace game {

/// An obstacle that swallows every ball that touches its trigger.
class DestroyingObstacle final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
};

} // namespace game
