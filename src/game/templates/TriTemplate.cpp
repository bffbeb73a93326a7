/*
 * Marks the spawned entity with Tris once the base class has set it up.
 */
#include "game/templates/TriTemplate.h"

#include "game/components/FieldComponents.h"

namespace game {

void TriTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    world.Get<Tris>(entity);
}

} // namespace game
