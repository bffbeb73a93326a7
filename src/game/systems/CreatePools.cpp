#include "game/systems/CreatePools.h"

#include "platform/physics/PhysicsSystem.h"

namespace game {

void CreatePools::Init() {
    if (_poolBullet.IsEmpty() && _configBullet && _scenes) {
        if (const platform::scene::Prefab* ball = _configBullet->BulletPrefab.TryGet()) {
            auto* physics = _engine ? _engine->TryGetSubsystem<platform::physics::PhysicsSystem>() : nullptr;
            _poolB = std::make_unique<BulletPool>(BulletCapacity, *ball, *_world, *_scenes, physics);
            _world->Get<PoolBullet>(_world->CreateEntity()).BulletPool = _poolB.get();
        }
    }

    // The enemy pool is built here, after the balls.
}

} // namespace game
