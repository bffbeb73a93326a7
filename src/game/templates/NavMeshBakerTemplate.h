#pragma once

#include "platform/nav/components/NavMeshSurface.h"
#include "views/ViewElement.h"

namespace game {

/// Makes the level's NavBake entity, naming the walkable surface.
class NavMeshBakerTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::nav::NavMeshSurface> agent;
};

} // namespace game
