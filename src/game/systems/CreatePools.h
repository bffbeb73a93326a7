#pragma once

#include "game/components/BulletComponents.h"
#include "game/components/EnemyComponents.h"
#include "game/config/ConfigBullet.h"
#include "game/config/EnemyPrefabConfig.h"
#include "game/pools/BulletPool.h"
#include "game/pools/EnemyPool.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"

#include <memory>

namespace game {

/// At initialisation: builds the world's pools (35 balls, and the enemy configuration's capacity of
/// default enemies) unless they exist.
/// The pools live as long as this system, that is as long as the game group.
class CreatePools final : public ecs::IInitSystem {
public:
    static constexpr int BulletCapacity = 35;

    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Service(_configBullet)
            .Service(_configEnemy)
            .Filter(_poolBullet)
            .Filter(_poolEnemy)
            .Service(_scenes)
            .Service(_engine);
    }
    void Init() override;

private:
    ecs::World* _world = nullptr;
    const ConfigBullet* _configBullet = nullptr;
    const EnemyPrefabConfig* _configEnemy = nullptr;
    ecs::Filter<ecs::Inc<PoolBullet>> _poolBullet;
    ecs::Filter<ecs::Inc<PoolEnemy>> _poolEnemy;
    platform::scene::SceneManager* _scenes = nullptr;
    platform::app::Engine* _engine = nullptr;
    std::unique_ptr<BulletPool> _poolB;
    std::unique_ptr<EnemyPool> _poolE;
};

} // namespace game
