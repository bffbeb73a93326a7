/*
 * Spawning gathers what breaking the obstacle will need, its rigidbodies, transforms and particle
 * effect, into one component on the entity. The base OnSpawn and the trigger listener come first.
 */
#include "game/templates/DestructiveObstaclesTemplate.h"

#include "game/components/FieldComponents.h"
#include "game/templates/TemplateParts.h"
#include "platform/scene/FieldVisitor.h"

namespace game {

void DestructiveObstaclesTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    AddTriggerListener(*this, entity);
    DesctructibleObstacle& obstacle = world.Get<DesctructibleObstacle>(entity);
    // Gathered once: breaking the obstacle later creates nothing.
    CollectRigidbodies(GetGameObject(), obstacle.RigidBodyList);
    // Starts at the obstacle's own transform, whereas a ball collects from a separate root.
    CollectTransforms(GetGameObject().GetTransform(), obstacle.Transforms);
    obstacle.ParticleSystem = _particleSystem;
}

void DestructiveObstaclesTemplate::Fields(platform::scene::FieldVisitor& v) {
    ViewElement::Fields(v);
    v.Field("_particleSystem", _particleSystem);
}

} // namespace game
