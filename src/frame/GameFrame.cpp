/*
 * Fills an engine with the game's subsystems in a fixed order and calls the caller's hook at five
 * points between them. The order of the statements is the order of adding, so a step moved here
 * also changes what a hook finds already in place.
 */
#include "frame/GameFrame.h"

#include "pausing/PauseController.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/UiSystem.h"

#include <memory>

namespace frame {

void AddGameSubsystems(platform::app::Engine& engine, GameFrameOptions options) {
    auto at = [&](FramePoint point) {
        // Calling an empty std::function would throw, so a caller without a hook is skipped here.
        if (options.AddAt) options.AddAt(engine, point);
    };
    at(FramePoint::Start);
    if (!engine.TryGetSubsystem<platform::ui::components::UiSystem>())
        platform::ui::components::AddPresentation(engine, options.Presentation, false);
    // The back ends are moved out of this function's own copy of the options; do not read
    // `options.BackEnds` after this.
    platform::app::InstallAppServices(engine, std::move(options.BackEnds));
    if (options.Pause) pausing::InstallPause(engine);
    at(FramePoint::BeforePhysics);
    engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>(options.Physics));
    at(FramePoint::AfterPhysics);
    if (options.WorldPointer) platform::ui::components::ConnectWorldPointer(engine);
    engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
    at(FramePoint::BeforeNavigation);
    engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>(options.Crowd));
    at(FramePoint::AfterNavigation);
}

} // namespace frame
