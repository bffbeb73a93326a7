#pragma once

#include "game/components/AimComponents.h"
#include "game/components/BulletComponents.h"
#include "game/config/ConfigControl.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Turns the launcher to the finger's horizontal position and, at release, turns the aim into a shot
/// direction.
class ArrowDirectionSystem final : public ecs::IRunSystem {
public:
    static constexpr float MaxAngle = 85.0f;

    void Inject(ecs::Injector& in) override {
        in.Filter(arrows)
            .Filter(points)
            .Filter(_gamePlayState)
            .Filter(_recharge)
            .World(_world)
            .Service(_configControl)
            .Service(_engine);
    }
    void Run() override;

    /// The aim angle in degrees for a finger at `x` pixels on a display `width` pixels wide: 0 at the
    /// centre (the lower half of an odd width), clamped to plus or minus 85.
    static float AngleFor(float sensitivity, float x, int width);
    float GetAngle() const { return _angle; }

private:
    ecs::Filter<ecs::Inc<Arrow>> arrows;
    ecs::Filter<ecs::Inc<SecondPoint>> points;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::Filter<ecs::Inc<Recharge>> _recharge;
    ecs::World* _world = nullptr;
    const ConfigControl* _configControl = nullptr;
    platform::app::Engine* _engine = nullptr;
    /// Kept across frames and rounds: the launcher stays turned as it was between aims.
    float _angle = 0.0f;
};

} // namespace game
