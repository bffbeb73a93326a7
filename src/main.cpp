// The `bx` executable: every type files may name is registered here, then the loop runs.
#include "core/RegisterCoreTypes.h"
#include "game/RegisterGameTypes.h"
#include "levels/RegisterLevelsTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStorage.h"
#include "platform/tween/TweenSystem.h"
#include "utils/RegisterUtilsTypes.h"
#include "vibration/RegisterVibrationTypes.h"
#include "views/ViewTypes.h"

#include <memory>

namespace {

void RegisterTypes(platform::scene::TypeRegistry& registry) {
    platform::anim::RegisterAnimTypes(registry);
    core::RegisterCoreTypes(registry);
    utils::RegisterUtilsTypes(registry);
    levels::RegisterLevelsTypes(registry);
    vibration::RegisterVibrationTypes(registry);
    views::RegisterViewTypes(registry);
    game::RegisterGameTypes(registry);
    platform::physics::RegisterPhysicsTypes(registry);
    platform::nav::RegisterNavTypes(registry);
}

void AddSubsystems(platform::app::Engine& engine, const platform::app::AppOptions&) {
    // Progress and settings persist in the run's data folder.
    platform::prefs::PrefsSettings prefs;
    prefs.DataDir = engine.GetSettings().DataDir;
    platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::SqlitePrefsStorage>(prefs));
    // Physics runs in the fixed steps; after the frame's routines come tweens, animation, then the
    // navigation agents.
    engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
    engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>());
}

} // namespace

int main(int argc, char** argv) {
    platform::app::AppHooks hooks;
    hooks.RegisterTypes = RegisterTypes;
    hooks.AddSubsystems = AddSubsystems;
    return platform::app::RunMain(argc, argv, hooks);
}
