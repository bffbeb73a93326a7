#pragma once

#include "game/components/BulletComponents.h"
#include "game/components/FieldComponents.h"
#include "game/config/ConfigBullet.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"
#include "views/PhysicsEvents.h"

namespace game {

/// Counts a ball's wall contacts and removes it at the configured count. Runs in every game state.
class RicochetSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(_obstacle).Service(_configBullet).Filter(_gamePlayState).World(_world);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<views::Triggered, Wall>> _obstacle;
    const ConfigBullet* _configBullet = nullptr;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::World* _world = nullptr;
};

} // namespace game
