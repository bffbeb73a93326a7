#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/FlowComponents.h"
#include "platform/ecs/Systems.h"

namespace platform::app {
class Engine;
}

namespace game {

/// Sways every swipe hand left and right without end, in every state; the hint shows while its
/// screen does, which the screen switching decides.
class LearningSystem final : public ecs::IRunSystem {
public:
    /// Canvas units from the middle to either end of the sway.
    static constexpr float Reach = 75.0f;
    /// Seconds per leg.
    static constexpr float LegTime = 2.0f;

    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_learning).Service(_engine); }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<LearningViewRef>, ecs::Exc<Tween>> _learning;
    platform::app::Engine* _engine = nullptr;
};

} // namespace game
