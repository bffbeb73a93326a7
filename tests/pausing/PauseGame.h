#pragma once
// The real game, headless, from its start-up scene, with the subsystems `bx` adds (the pause
// controller among them), over an in-memory store and a captured trace. Input comes from a
// script, from taps on named objects, or from the automatic player.

#include "autoplay/AutoplayOptions.h"
#include "pausing/PauseController.h"
#include "platform/ui/components/UiComponents.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace pausing_tests {

class PauseGame : public support::GameFixture {
public:
    /// `script`: input script text ("" none); `autoplay`: "play" for the automatic player.
    explicit PauseGame(const std::string& script = "", const std::string& autoplay = "")
        : GameFixture(Settings(script, autoplay)) {}

    pausing::PauseController& GetPause() { return GetEngine().GetSubsystem<pausing::PauseController>(); }

    /// Runs `lines` ("press 1 2", "key Escape"), the first in the next frame, one frame apart.
    void Input(std::initializer_list<const char*> lines) {
        std::string script;
        std::int64_t frame = Frame() + 1;
        for (const char* line : lines)
            script += std::to_string(frame++) + "f " + line + "\n";
        SetScript(script);
        Step(static_cast<int>(lines.size()));
    }

    /// Presses and releases at the middle of the named on-screen object in the next two frames,
    /// without the fixture's frame of layout first: the pause tests count their frames.
    void Tap(const std::string& object) {
        platform::scene::GameObject* target = Find(object);
        ASSERT_NE(target, nullptr) << object;
        const auto& rect = target->GetComponent<platform::ui::components::RectTransform>().GetScreenRect();
        const std::string at =
            std::to_string(rect.X + rect.Width / 2) + " " + std::to_string(rect.Y + rect.Height / 2);
        Input({("press " + at).c_str(), ("release " + at).c_str()});
    }

private:
    static support::GameFixtureSettings Settings(const std::string& script, const std::string& autoplay) {
        support::GameFixtureSettings settings;
        settings.Frame.Pause = true;
        settings.Script = script;
        if (!autoplay.empty())
            settings.BeforeStart = [autoplay](platform::app::Engine& engine) {
                autoplay::AutoplayOptions options;
                options.Mode = autoplay;
                autoplay::InstallAutoplay(engine, options);
            };
        return settings;
    }
};

} // namespace pausing_tests
