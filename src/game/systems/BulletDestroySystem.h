#pragma once

#include "game/components/BulletComponents.h"
#include "game/config/ConfigBullet.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"

namespace game {

/// Returns balls marked `DestroyBullet` to the pool, leaving the removal effect where they were.
/// Runs in every game state.
class BulletDestroySystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(bullet).Filter(_pool).Service(_bullet).World(_world).Service(_scenes);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<DestroyBullet, Bullet, Ricochet, BulletVFX>> bullet;
    ecs::Filter<ecs::Inc<PoolBullet>> _pool;
    const ConfigBullet* _bullet = nullptr;
    ecs::World* _world = nullptr;
    platform::scene::SceneManager* _scenes = nullptr;
};

} // namespace game
