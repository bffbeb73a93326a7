#pragma once

#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/FieldComponents.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"
#include "views/PhysicsEvents.h"

namespace game {

/// A ball passing a multiplier showing M takes M - 2 copies from the pool at its multiply points.
/// Nothing multiplies once 20 balls are out of the pool (counted at the start of the frame); a copy
/// whose point the ball lacks, or one the empty pool cannot give, is skipped.
class MultiplyBulletSystem final : public ecs::IRunSystem {
public:
    static constexpr std::uint32_t MaxBalls = 20;

    void Inject(ecs::Injector& in) override {
        in.Filter(_bullet).Filter(_bulletAmount).Filter(_gamePlayState).Filter(_pool).World(_world);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<views::Triggered, BulletTag, Ricochet, BulletVFX>, ecs::Exc<AfterMultiplyTime>>
        _bullet;
    ecs::Filter<ecs::Inc<BulletTag>, ecs::Exc<InPool>> _bulletAmount;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::Filter<ecs::Inc<PoolBullet>> _pool;
    ecs::World* _world = nullptr;
};

} // namespace game
