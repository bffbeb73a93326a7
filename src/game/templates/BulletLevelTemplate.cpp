/*
 * Copies the bullet's prefab, speed and multiply force from the configuration into the entity's
 * BulletPrefab when it spawns, after the base class has done its own setup.
 */
#include "game/templates/BulletLevelTemplate.h"

#include "game/components/BulletComponents.h"
#include "platform/scene/FieldVisitor.h"

namespace game {

void BulletLevelTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    BulletPrefab& prefab = world.Get<BulletPrefab>(entity);
    // Without a configuration the component keeps the values it already has.
    if (const ConfigBullet* config = _configBullet.TryGet()) {
        prefab.Prefab = config->BulletPrefab;
        prefab.Speed = config->BulletSpeed;
        prefab.Force = config->MultiplyForce;
    }
}

void BulletLevelTemplate::Fields(platform::scene::FieldVisitor& v) {
    ViewElement::Fields(v);
    v.Field("_configBullet", _configBullet);
}

} // namespace game
