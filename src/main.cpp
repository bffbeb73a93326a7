// The `bx` executable: every type files may name is registered here, then the loop runs.
#include "platform/anim/AnimationSystem.h"
#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace {

void RegisterTypes(platform::scene::TypeRegistry& registry) {
    // Each library adds its `RegisterXxxTypes(registry)` call here.
    platform::anim::RegisterAnimTypes(registry);
}

void AddSubsystems(platform::app::Engine& engine, const platform::app::AppOptions&) {
    // Tweens before animation: both run after routines, in this order.
    engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
}

} // namespace

int main(int argc, char** argv) {
    platform::app::AppHooks hooks;
    hooks.RegisterTypes = RegisterTypes;
    hooks.AddSubsystems = AddSubsystems;
    return platform::app::RunMain(argc, argv, hooks);
}
