#pragma once
// The real game for the progression tests: start-up scene, game scene, the first level, with the
// physics, navigation, tweens and presentation of `bx`; the pointer is a script of taps or the
// automatic player.

#include "autoplay/AutoPlayer.h"
#include "autoplay/Picture.h"
#include "game/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiComponents.h"
#include "support/HeadlessEngine.h"
#include "vibration/VibroSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace progression::testing {

class Game {
public:
    Game() {
        vibration::VibroSettings::VibroEnabled = false;
        support::HeadlessEngineSettings settings;
        settings.RegisterTypes = game::RegisterAllTypes;
        _engine = std::make_unique<support::HeadlessEngine>(settings);
        auto& engine = _engine->GetEngine();
        platform::ui::components::PresentationOptions options;
        options.Window = "360x640";
        platform::ui::components::AddPresentation(engine, options, false);
        engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
        platform::ui::components::ConnectWorldPointer(engine);
        engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>());
        _engine->Start(0);
    }

    void Step(int frames = 1) { _engine->Step(frames); }
    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    ecs::World* TryGetWorld() { return autoplay::Picture::TryFindWorld(GetEngine()); }

    /// Hands the pointer to the automatic player in `mode`.
    void Autoplay(autoplay::AutoPlayMode mode) {
        autoplay::AutoPlayerSettings settings;
        settings.Mode = mode;
        GetEngine().GetSubsystem<platform::input::components::InputSystem>().SetSource(
            std::make_unique<autoplay::AutoPlayer>(GetEngine(), settings));
    }

    /// Takes the pointer away from the automatic player: nothing more is pressed.
    void StopPointer() {
        std::string error;
        GetEngine().GetSubsystem<platform::input::components::InputSystem>().SetSource(
            platform::input::ScriptedInputSource::Parse("", "none", error));
    }

    /// Presses and releases at the middle of the named on-screen object, in the next two frames.
    void Tap(const std::string& object) {
        platform::scene::GameObject* target = Find(object);
        ASSERT_NE(target, nullptr) << object;
        Step(); // a screen shown in this frame is laid out in the next
        const auto& rect = target->GetComponent<platform::ui::components::RectTransform>().GetScreenRect();
        const float x = rect.X + rect.Width / 2, y = rect.Y + rect.Height / 2;
        const auto frame = GetEngine().GetClock().GetFrameCount() + 1;
        const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        std::string error;
        auto source = platform::input::ScriptedInputSource::Parse(
            std::to_string(frame) + "f press" + at + std::to_string(frame + 1) + "f release" + at, "tap",
            error);
        ASSERT_TRUE(source) << error;
        GetEngine().GetSubsystem<platform::input::components::InputSystem>().SetSource(std::move(source));
        Step(3);
    }

    /// Steps until `done` or `frames` have run; true when `done`.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    /// An active object by name, anywhere (screens live under the game scene's UI root).
    platform::scene::GameObject* Find(const std::string& name) {
        auto find = [&](platform::scene::GameObject& o, auto& self) -> platform::scene::GameObject* {
            if (!o.IsActiveInHierarchy()) return nullptr;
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

    /// The text of the named active object's label; "" when absent.
    std::string TextOf(const std::string& name) {
        platform::scene::GameObject* o = Find(name);
        auto* text = o ? o->TryGetComponentInChildren<platform::ui::components::Text>() : nullptr;
        return text ? text->GetText() : std::string();
    }

private:
    std::unique_ptr<support::HeadlessEngine> _engine;
};

} // namespace progression::testing
