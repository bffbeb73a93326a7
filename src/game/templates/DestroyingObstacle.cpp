/*
 * Spawning marks the entity as an Obstacle and adds a trigger listener that reports for that
 * entity.
 */
#include "game/templates/DestroyingObstacle.h"

#include "game/components/FieldComponents.h"
#include "game/templates/TemplateParts.h"

namespace game {

void DestroyingObstacle::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    AddTriggerListener(*this, entity);
    world.Get<Obstacle>(entity);
}

} // namespace game
