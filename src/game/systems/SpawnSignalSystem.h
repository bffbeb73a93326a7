#pragma once

#include "core/TimeService.h"
#include "game/components/AimComponents.h"
#include "game/components/EnemyComponents.h"
#include "game/config/EnemyPrefabConfig.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Color.h"
#include "states/StateComponents.h"

namespace game {

/// Turns pending spawn signals into default enemies from the pool, one per wave entity each time
/// its spawn timer runs out, and lists every enemy that appears in the round's crowd.
class SpawnSignalSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(_spawnSignal)
            .Filter(_enemyPool)
            .Filter(_enemyWave)
            .Filter(_arrow)
            .Filter(_gamePlayState)
            .Service(_enemyPrefab)
            .Service(_timer)
            .Service(_engine);
    }
    void Run() override;

private:
    enum class Take { Placed, NoMeshPoint, PoolEmpty };
    Take TakeOne(ecs::Entity signal, ecs::Entity wave, EnemyPool& pool, ecs::Entity arrow);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<SpawnEnemySignal>> _spawnSignal;
    ecs::Filter<ecs::Inc<PoolEnemy>> _enemyPool;
    ecs::Filter<ecs::Inc<EnemyWaves, EnemyCountSpawn>> _enemyWave;
    ecs::Filter<ecs::Inc<Arrow>> _arrow;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    const EnemyPrefabConfig* _enemyPrefab = nullptr;
    const core::TimeService* _timer = nullptr;
    platform::app::Engine* _engine = nullptr;
    int _crowd = 0;
    ecs::Entity crowd;
    bool _warnedEmptyPool = false;
};

} // namespace game
