#pragma once
// The real game, headless, from its start-up scene, in the frame `bx` runs it in. Every test of
// whole rounds builds its frame here, so a subsystem the game adds or moves reaches them all at
// once and none of them tests a frame the game no longer ships.

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessEngine.h"
#include "support/TestFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace support {

struct GameFixtureSettings {
    GameFrameOptions Frame;
    std::optional<std::uint32_t> Seed = 1;
    /// Scripted input's text, made the pointer's source before the start-up scene loads; "" none.
    std::string Script;
    /// Runs once the frame is built, before the start-up scene loads (an input source, the
    /// automatic player); none by default.
    std::function<void(platform::app::Engine&)> BeforeStart;
};

/// The game started over the real assets with every type registered and vibration switched off
/// (a test of haptics switches it on itself).
class GameFixture {
public:
    explicit GameFixture(const GameFixtureSettings& settings = {});

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    HeadlessEngine& GetHeadless() { return *_engine; }
    /// Runs `frames` frames of 1/60 s.
    void Step(int frames = 1) { _engine->Step(frames); }
    /// Frames run so far.
    std::int64_t Frame() { return static_cast<std::int64_t>(GetEngine().GetClock().GetFrameCount()); }

    /// Steps until `done` or `frames` have run; true when `done`.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    /// Makes `script` (the scripted input's text) the pointer's source; a parse error fails the test.
    void SetScript(const std::string& script, const std::string& name = "test.input");
    /// Steps a frame (a screen shown in this frame is laid out in the next), then presses and
    /// releases at the middle of the named on-screen object in the two frames after; 4 frames in all.
    void Tap(const std::string& object);
    /// An object by name, anywhere (screens live under the game scene's UI root); with
    /// `activeOnly`, only one active in the hierarchy; nullptr when absent.
    platform::scene::GameObject* Find(const std::string& name, bool activeOnly = true);
    /// The text of the named active object's label; "" when absent.
    std::string TextOf(const std::string& name);

private:
    std::unique_ptr<HeadlessEngine> _engine;
};

} // namespace support
