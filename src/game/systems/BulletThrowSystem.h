#pragma once

#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/config/ConfigBullet.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Pushes a placed ball along the shot direction and starts the reload: one release, one ball, one
/// reload, one haptic pulse.
class BulletThrowSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(bullet).Filter(direction).Service(_configBullet).Filter(_gamePlayState).World(_world);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<Bullet>, ecs::Exc<InPool, BulletAfterForce>> bullet;
    ecs::Filter<ecs::Inc<ForceDirection>> direction;
    const ConfigBullet* _configBullet = nullptr;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::World* _world = nullptr;
};

} // namespace game
