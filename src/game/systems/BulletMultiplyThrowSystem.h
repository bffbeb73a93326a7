#pragma once

#include "game/components/BulletComponents.h"
#include "game/config/ConfigBullet.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Launches the copies made at a multiplier in the frame they were made: the source's velocity plus
/// a spread outwards from their multiply point and a small random nudge.
class BulletMultiplyThrowSystem final : public ecs::IRunSystem {
public:
    static constexpr float BoostSeconds = 0.2f;
    /// A copy slower than this after its launch leaves play at once.
    static constexpr float MinSpeed = 2.0f;

    void Inject(ecs::Injector& in) override {
        in.Filter(_bullet).Service(_configBullet).Filter(_gamePlayState).World(_world);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<MultiplyBullet, BulletTag, Bullet>, ecs::Exc<BulletAfterForce>> _bullet;
    const ConfigBullet* _configBullet = nullptr;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::World* _world = nullptr;
};

} // namespace game
