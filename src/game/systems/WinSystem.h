#pragma once

#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// The round is won once every regular wave has started and no enemy is in play, dying ones
/// included: Win haptic, a confetti request, and the completed state.
class WinSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(_agent).Filter(_gamePlayState).Filter(_bullet).Filter(_waves);
    }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Navigation>, ecs::Exc<InPool>> _agent;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::Filter<ecs::Inc<Bullet>, ecs::Exc<InPool>> _bullet;
    ecs::Filter<ecs::Inc<EnemyWaves>> _waves;
};

} // namespace game
