/*
 * Publishes the level's walkable surface to the ECS by copying the scene's reference into NavBake;
 * no mesh is built here.
 */
#include "game/templates/NavMeshBakerTemplate.h"

#include "game/components/EnemyComponents.h"

namespace game {

void NavMeshBakerTemplate::Fields(platform::scene::FieldVisitor& v) {
    views::ViewElement::Fields(v);
    v.Field("agent", agent);
}

void NavMeshBakerTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    views::ViewElement::OnSpawn(entity, world);
    world.Get<NavBake>(entity).Navigation = agent;
}

} // namespace game
