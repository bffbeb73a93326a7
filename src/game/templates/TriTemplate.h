#pragma once

#include "views/ViewElement.h"

namespace game {

/// A triangle object; the target line recognises it by its scene tag "Tris".
class TriTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
};

} // namespace game
