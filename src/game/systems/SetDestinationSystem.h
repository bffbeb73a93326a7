#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "game/config/ConfigEnemy.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Sends freshly placed enemies walking: default enemies at the speed of the latest wave's
/// signals, fat enemies released from their stop. Enemies placed on high ground are taken away.
class SetDestinationSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(enemy)
            .Filter(fatEnemy)
            .Filter(_signal)
            .Filter(_gamePlayState)
            .Service(_configEnemy);
    }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Navigation, EnemyCreate, EnemyAnimator>, ecs::Exc<HealthPoint, InPool>> enemy;
    ecs::Filter<ecs::Inc<Navigation, EnemyCreate, HealthPoint>, ecs::Exc<InPool>> fatEnemy;
    ecs::Filter<ecs::Inc<SpawnEnemySignal>> _signal;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    /// Declared for the editor's sake; no ConfigEnemy is registered on the group, so it stays empty.
    const ConfigEnemy* _configEnemy = nullptr;
    float _speed = 0.0f;
};

} // namespace game
