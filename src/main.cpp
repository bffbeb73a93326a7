// The `bx` executable: every type files may name is registered, the subsystems are added, then the
// loop runs.
#include "game/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStorage.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiSystem.h"

#include <memory>

namespace {

// Window, renderer, UI and input: their options and subsystems, kept apart from the rest. In a
// windowed run CreateWindow adds them; headless, AddSubsystems does, before everything else.
platform::ui::components::PresentationOptions presentation;

void AddPresentationOptions(CLI::App& cli) {
    platform::ui::components::AddPresentationOptions(cli, presentation);
}

bool CreateWindow(platform::app::Engine& engine, const platform::app::AppOptions&) {
    return platform::ui::components::AddPresentation(engine, presentation, true);
}

void AddSubsystems(platform::app::Engine& engine, const platform::app::AppOptions&) {
    if (!engine.TryGetSubsystem<platform::ui::components::UiSystem>())
        platform::ui::components::AddPresentation(engine, presentation, false);
    // Progress and settings persist in the run's data folder.
    platform::prefs::PrefsSettings prefs;
    prefs.DataDir = engine.GetSettings().DataDir;
    platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::SqlitePrefsStorage>(prefs));
    // Physics runs in the fixed steps; after the frame's routines come tweens, animation, then the
    // navigation agents.
    engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
    // Taps that miss the UI go into the world along the main camera's ray, to the nearest collider.
    platform::ui::components::ConnectWorldPointer(engine);
    engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>());
}

} // namespace

int main(int argc, char** argv) {
    platform::app::AppHooks hooks;
    hooks.RegisterTypes = game::RegisterAllTypes;
    hooks.AddOptions = AddPresentationOptions;
    hooks.CreateWindow = CreateWindow;
    hooks.AddSubsystems = AddSubsystems;
    return platform::app::RunMain(argc, argv, hooks);
}
