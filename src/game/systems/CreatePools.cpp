/*
 * Builds each pool only if its configuration, prefab and the scene manager are present, and
 * publishes it through a new entity. The ball and enemy pools do not depend on each other.
 */
#include "game/systems/CreatePools.h"

#include "platform/physics/components/PhysicsSystem.h"

namespace game {

void CreatePools::Init() {
    if (_poolBullet.IsEmpty() && _configBullet && _scenes) {
        if (const platform::scene::Prefab* ball = _configBullet->BulletPrefab.TryGet()) {
            auto* physics = _engine ? _engine->TryGetSubsystem<platform::physics::PhysicsSystem>() : nullptr;
            _poolB = std::make_unique<BulletPool>(BulletCapacity, *ball, *_world, *_scenes, physics);
            // The component holds a plain pointer while `_poolB` keeps ownership, so it must not
            // be used after this system is gone.
            _world->Get<PoolBullet>(_world->CreateEntity()).BulletPool = _poolB.get();
        }
    }

    if (_poolEnemy.IsEmpty() && _configEnemy && _scenes) {
        if (const platform::scene::Prefab* enemy = _configEnemy->DefaultEnemy.TryGet()) {
            auto* physics = _engine ? _engine->TryGetSubsystem<platform::physics::PhysicsSystem>() : nullptr;
            _poolE =
                std::make_unique<EnemyPool>(_configEnemy->PoolCapacity, *enemy, *_world, *_scenes, physics);
            _world->Get<PoolEnemy>(_world->CreateEntity()).EnemyPool = _poolE.get();
        }
    }
}

} // namespace game
