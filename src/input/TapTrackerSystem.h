#pragma once

#include "input/InputComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"

namespace input {

/// Turns the primary pointer of the frame into tap-down, hold and tap-up marker entities. The tap
/// markers are cleared by this system's own next run, so systems before and after it in the frame
/// both see each tap once.
class TapTrackerSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(_up).Filter(_down).World(_ecsWorld).Filter(_filter).Service(_engine);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<OnScreenTapUp>> _up;
    ecs::Filter<ecs::Inc<OnScreenTapDown>> _down;
    ecs::World* _ecsWorld = nullptr;
    ecs::Filter<ecs::Inc<OnScreenHold>> _filter;
    /// Where the pointer state is read; without an engine or input subsystem nothing is pressed.
    platform::app::Engine* _engine = nullptr;
};

} // namespace input
