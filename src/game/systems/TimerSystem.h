#pragma once

#include "core/TimeService.h"
#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "game/components/FieldComponents.h"
#include "game/config/ConfigBullet.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Every countdown of the game, while a round is played: removal timers, the reload, the shrinking
/// of broken obstacles and dying enemies, and the end of a gate copy's boost. Countdowns subtract
/// first and test after, so one that reaches exactly 0 ends in that frame.
class TimerSystem final : public ecs::IRunSystem {
public:
    static constexpr float ShrinkDelay = 1.0f;
    static constexpr float ShrinkSeconds = 1.0f;

    void Inject(ecs::Injector& in) override {
        in.Service(_time)
            .Filter(_timer)
            .Filter(_timerNav)
            .Filter(_timerNavFat)
            .Filter(_timer2)
            .Filter(_timer3)
            .Filter(_timer4)
            .Filter(_multiplyTime)
            .Filter(_gamePlayState)
            .Service(_configBullet)
            .Service(_engine)
            .World(_world);
    }
    void Run() override;

private:
    const core::TimeService* _time = nullptr;
    ecs::Filter<ecs::Inc<DestroyTimer>, ecs::Exc<Navigation>> _timer;
    ecs::Filter<ecs::Inc<DestroyTimer, Navigation>, ecs::Exc<HealthPoint>> _timerNav;
    ecs::Filter<ecs::Inc<DestroyTimer, Navigation, HealthPoint>> _timerNavFat;
    ecs::Filter<ecs::Inc<DestroyTimer, DesctructibleObstacle>, ecs::Exc<Tween>> _timer2;
    ecs::Filter<ecs::Inc<DestroyTimer, EnemyDestroy>, ecs::Exc<Tween>> _timer3;
    ecs::Filter<ecs::Inc<Recharge>> _timer4;
    ecs::Filter<ecs::Inc<AfterMultiplyTime, Bullet>> _multiplyTime;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    const ConfigBullet* _configBullet = nullptr;
    platform::app::Engine* _engine = nullptr;
    ecs::World* _world = nullptr;
};

} // namespace game
