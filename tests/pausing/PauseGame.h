#pragma once
// The real game, headless, from its start-up scene, with the subsystems `bx` adds (the pause
// controller among them), over an in-memory store and a captured trace. Input comes from a
// script, from taps on named objects, or from the automatic player.

#include "autoplay/AutoplayOptions.h"
#include "game/RegisterAllTypes.h"
#include "pausing/PauseController.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiComponents.h"
#include "support/HeadlessEngine.h"
#include "vibration/VibroSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pausing_tests {

class PauseGame {
public:
    /// `script`: input script text ("" none); `autoplay`: "play" for the automatic player.
    explicit PauseGame(const std::string& script = "", const std::string& autoplay = "") {
        vibration::VibroSettings::VibroEnabled = false;
        support::HeadlessEngineSettings settings;
        settings.RegisterTypes = game::RegisterAllTypes;
        settings.Seed = 1;
        _engine = std::make_unique<support::HeadlessEngine>(settings);
        auto& engine = _engine->GetEngine();
        platform::ui::components::PresentationOptions presentation;
        presentation.Window = "360x640";
        platform::ui::components::AddPresentation(engine, presentation, false);
        pausing::InstallPause(engine);
        engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
        platform::ui::components::ConnectWorldPointer(engine);
        engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>());
        if (!script.empty()) SetScript(script);
        if (!autoplay.empty()) {
            autoplay::AutoplayOptions options;
            options.Mode = autoplay;
            autoplay::InstallAutoplay(engine, options);
        }
        _engine->Start(0);
    }

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    pausing::PauseController& GetPause() { return GetEngine().GetSubsystem<pausing::PauseController>(); }
    void Step(int frames = 1) { _engine->Step(frames); }
    std::int64_t Frame() { return GetEngine().GetClock().GetFrameCount(); }

    void SetScript(const std::string& script) {
        std::string error;
        auto source = platform::input::ScriptedInputSource::Parse(script, "test.input", error);
        ASSERT_TRUE(source) << error;
        GetEngine().GetSubsystem<platform::input::components::InputSystem>().SetSource(std::move(source));
    }

    /// Runs `lines` ("press 1 2", "key Escape"), the first in the next frame, one frame apart.
    void Input(std::initializer_list<const char*> lines) {
        std::string script;
        std::int64_t frame = Frame() + 1;
        for (const char* line : lines)
            script += std::to_string(frame++) + "f " + line + "\n";
        SetScript(script);
        Step(static_cast<int>(lines.size()));
    }

    /// Presses and releases at the middle of the named on-screen object.
    void Tap(const std::string& object) {
        platform::scene::GameObject* target = Find(object);
        ASSERT_NE(target, nullptr) << object;
        const auto& rect = target->GetComponent<platform::ui::components::RectTransform>().GetScreenRect();
        const std::string at =
            std::to_string(rect.X + rect.Width / 2) + " " + std::to_string(rect.Y + rect.Height / 2);
        Input({("press " + at).c_str(), ("release " + at).c_str()});
    }

    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    /// An object by name, anywhere (screens live under the game scene's UI root); with
    /// `activeOnly`, only one active in the hierarchy.
    platform::scene::GameObject* Find(const std::string& name, bool activeOnly = true) {
        auto find = [&](platform::scene::GameObject& o, auto& self) -> platform::scene::GameObject* {
            if (activeOnly && !o.IsActiveInHierarchy()) return nullptr;
            if (o.GetName() == name) return &o;
            for (platform::scene::Transform* c : o.GetTransform().GetChildren())
                if (auto* hit = self(c->GetGameObject(), self)) return hit;
            return nullptr;
        };
        for (platform::scene::Scene* s : _engine->GetScenes().GetLoadedScenes())
            for (platform::scene::GameObject* root : s->GetRootObjects())
                if (auto* hit = find(*root, find)) return hit;
        return nullptr;
    }

private:
    std::unique_ptr<support::HeadlessEngine> _engine;
};

} // namespace pausing_tests
