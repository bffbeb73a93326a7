/*
 * SpawnBreakable does the setup with this template's particle effect, and OnSpawn then adds the
 * DestructibleNonDestroyObstacles marker to the same entity, which sets this kind apart from other
 * breakables.
 */
#include "game/templates/DestructiveNonDestroyObstaclesTemplate.h"

#include "game/components/FieldComponents.h"
#include "game/templates/TemplateParts.h"
#include "platform/scene/FieldVisitor.h"

namespace game {

void DestructiveNonDestroyObstaclesTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    SpawnBreakable(*this, entity, world, _particleSystem);
    world.Get<DestructibleNonDestroyObstacles>(entity);
}

void DestructiveNonDestroyObstaclesTemplate::Fields(platform::scene::FieldVisitor& v) {
    ViewElement::Fields(v);
    v.Field("_particleSystem", _particleSystem);
}

} // namespace game
