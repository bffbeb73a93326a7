#pragma once

#include "views/ViewElement.h"

namespace game {

/// A wall that balls bounce off (by its bouncy collider) and count ricochets on (by its trigger).
class WallTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
};

} // namespace game
