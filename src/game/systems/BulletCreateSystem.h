#pragma once

#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "game/config/ConfigBullet.h"
#include "levels/LevelSignals.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Takes one ball from the pool for a shot and places it on the launcher's line. With the pool
/// empty the shot is dropped: no ball, and so no reload.
class BulletCreateSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(_force)
            .Filter(_arrow)
            .Filter(_pool)
            .Filter(_gamePlayState)
            .Filter(_roundStart)
            .Filter(_level)
            .World(_world)
            .Service(_configBullet);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<ForceDirection>> _force;
    ecs::Filter<ecs::Inc<Arrow>> _arrow;
    ecs::Filter<ecs::Inc<PoolBullet>> _pool;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    /// The frame a round starts: the empty-pool warning may be given again.
    ecs::Filter<ecs::Inc<states::GamePlayState, states::StateEnter>> _roundStart;
    ecs::Filter<ecs::Inc<levels::LevelSpawnedSignal>> _level;
    ecs::World* _world = nullptr;
    const ConfigBullet* _configBullet = nullptr;
};

} // namespace game
