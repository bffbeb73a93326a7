#pragma once

#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Starts an aim at a press and follows the finger while it is held. A press made while the launcher
/// reloads starts nothing, even if held past the reload.
class CreateArrowSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(_gamePlayState).Filter(_recharge).Filter(_click).World(_world).Service(_engine);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::Filter<ecs::Inc<Recharge>> _recharge;
    ecs::Filter<ecs::Inc<FirstClick>> _click;
    ecs::World* _world = nullptr;
    platform::app::Engine* _engine = nullptr;
    /// The current aim entity; the null handle before the first aim.
    ecs::Entity _point;
};

} // namespace game
