#pragma once
// The real game, headless, from its start-up scene, with the automatic player and the round watch
// installed the way `bx --autoplay` installs them, over an in-memory store and a captured trace.

#include "autoplay/AutoplayOptions.h"
#include "autoplay/RoundWatch.h"
#include "game/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/Presentation.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "vibration/VibroSettings.h"

#include <memory>
#include <string>

namespace autoplay_tests {

class GameRun {
public:
    explicit GameRun(const autoplay::AutoplayOptions& options, std::uint32_t seed = 1) {
        vibration::VibroSettings::VibroEnabled = false;
        support::HeadlessEngineSettings settings;
        settings.RegisterTypes = game::RegisterAllTypes;
        settings.Seed = seed;
        _engine = std::make_unique<support::HeadlessEngine>(settings);
        auto& engine = _engine->GetEngine();
        platform::ui::components::PresentationOptions presentation;
        presentation.Window = "360x640";
        platform::ui::components::AddPresentation(engine, presentation, false);
        engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
        platform::ui::components::ConnectWorldPointer(engine);
        engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>());
        _watch = autoplay::InstallAutoplay(engine, options);
        _engine->Start(0);
    }

    /// Runs frames until the watch asks to stop or `frames` have run; true when it asked.
    bool RunUntilDone(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (_engine->GetEngine().IsQuitRequested()) return true;
            _engine->Step();
        }
        return _engine->GetEngine().IsQuitRequested();
    }
    void Step(int frames = 1) { _engine->Step(frames); }

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    autoplay::RoundWatch& GetWatch() { return *_watch; }
    const support::TraceCapture& GetTrace() const { return _trace; }

private:
    support::MemoryPrefs _prefs;
    support::TraceCapture _trace;
    std::unique_ptr<support::HeadlessEngine> _engine;
    autoplay::RoundWatch* _watch = nullptr;
};

} // namespace autoplay_tests
