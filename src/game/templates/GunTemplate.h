#pragma once

#include "views/ViewElement.h"

namespace game {

/// The launcher: its own transform is what turns to the aim and where the target ray starts.
class GunTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
};

} // namespace game
