/*
 * Spawning gives the entity an Arrow whose Direction points to the launcher's live transform, not
 * a fixed vector.
 */
#include "game/templates/GunTemplate.h"

#include "game/components/AimComponents.h"
#include "platform/scene/GameObject.h"

namespace game {

void GunTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    world.Get<Arrow>(entity).Direction = &GetGameObject().GetTransform();
}

} // namespace game
