#pragma once

#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// The round is lost the moment a live, undying enemy comes within 2 units of the launcher; every
/// such enemy of the frame enters its own failed state. After a loss the enemies stop and cheer.
class LooseSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(_navigation)
            .Filter(_gamePlayState)
            .Filter(_arrow)
            .Filter(_bullet)
            .Filter(_waves)
            .Filter(_signal);
    }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Navigation, EnemyAnimator>, ecs::Exc<DestroyTimer, InPool>> _navigation;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::Filter<ecs::Inc<Arrow>> _arrow;
    ecs::Filter<ecs::Inc<BulletTag>> _bullet;
    ecs::Filter<ecs::Inc<EnemyWaves>> _waves;
    ecs::Filter<ecs::Inc<states::RoundFailedState>> _signal;
};

} // namespace game
