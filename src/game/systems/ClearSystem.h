#pragma once

#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "levels/LevelSignals.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Round cleanup: dissolves the crowd when a round has ended, and once the next level has loaded
/// sends every ball and enemy still in play back and deletes the round's leftovers.
class ClearSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(play)
            .Filter(bullet)
            .Filter(_enemyNav)
            .Filter(_enemyFat)
            .Filter(_force)
            .Filter(_createBullet)
            .Filter(signal)
            .Filter(_restart)
            .Filter(_arrow)
            .Filter(_click)
            .Filter(_crowd)
            .Filter(_complete)
            .Filter(_failed)
            .Filter(_aim)
            .Filter(_pendingSpawn);
    }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<states::GamePlayState>> play;
    ecs::Filter<ecs::Inc<BulletTag>, ecs::Exc<InPool>> bullet;
    ecs::Filter<ecs::Inc<Navigation>, ecs::Exc<EnemyCreate, InPool>> _enemyNav;
    ecs::Filter<ecs::Inc<Navigation, HealthPoint>> _enemyFat;
    ecs::Filter<ecs::Inc<ForceDirection>> _force;
    ecs::Filter<ecs::Inc<Bullet>> _createBullet;
    ecs::Filter<ecs::Inc<levels::LevelSpawnedSignal>> signal;
    ecs::Filter<ecs::Inc<states::RestartRoundState>> _restart;
    ecs::Filter<ecs::Inc<Arrow>> _arrow;
    ecs::Filter<ecs::Inc<FirstClick>> _click;
    ecs::Filter<ecs::Inc<Crowd>> _crowd;
    ecs::Filter<ecs::Inc<states::RoundCompletedState>> _complete;
    ecs::Filter<ecs::Inc<states::RoundFailedState>> _failed;
    // What a finished round may leave behind that must not reach the next level: an aim still held
    // when the round ended (its release would fire a shot nobody aimed, or a second ball with the
    // next aim) and enemies still queued when the round was won (they would walk into the next level
    // and take its counter below zero).
    ecs::Filter<ecs::Inc<SecondPoint>> _aim;
    ecs::Filter<ecs::Inc<SpawnEnemySignal>> _pendingSpawn;
};

} // namespace game
