#pragma once
// The real game, headless, from its start-up scene, with the automatic player and the round watch
// installed the way `bx --autoplay` installs them, over an in-memory store and a captured trace.

#include "autoplay/AutoplayOptions.h"
#include "autoplay/RoundWatch.h"
#include "support/GameFixture.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"

#include <memory>
#include <string>

namespace autoplay_tests {

class GameRun {
public:
    explicit GameRun(const autoplay::AutoplayOptions& options, std::uint32_t seed = 1)
        : _game(Settings(options, seed)) {}

    /// Runs frames until the watch asks to stop or `frames` have run; true when it asked.
    bool RunUntilDone(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (GetEngine().IsQuitRequested()) return true;
            _game.Step();
        }
        return GetEngine().IsQuitRequested();
    }
    void Step(int frames = 1) { _game.Step(frames); }

    platform::app::Engine& GetEngine() { return _game.GetEngine(); }
    autoplay::RoundWatch& GetWatch() { return *_watch; }
    const support::TraceCapture& GetTrace() const { return _trace; }

private:
    support::GameFixtureSettings Settings(const autoplay::AutoplayOptions& options, std::uint32_t seed) {
        support::GameFixtureSettings settings;
        settings.Seed = seed;
        settings.BeforeStart = [this, options](platform::app::Engine& engine) {
            _watch = autoplay::InstallAutoplay(engine, options);
        };
        return settings;
    }

    support::MemoryPrefs _prefs;
    support::TraceCapture _trace;
    autoplay::RoundWatch* _watch = nullptr;
    support::GameFixture _game;
};

} // namespace autoplay_tests
