/*
 * Spawns a wall: base set-up first, then a trigger listener bound to the entity, then its Wall
 * component.
 */
#include "game/templates/WallTemplate.h"

#include "game/components/FieldComponents.h"
#include "game/templates/TemplateParts.h"

namespace game {

void WallTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    AddTriggerListener(*this, entity);
    world.Get<Wall>(entity);
}

} // namespace game
