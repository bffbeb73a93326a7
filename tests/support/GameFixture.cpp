/*
 * Starts the whole game on a headless engine and lets tests act on it as a player would. Pointer
 * input is text handed to a scripted source, and objects are found by name in the loaded scenes. A
 * tap combines the two: find the object, compute its centre, script a press and a release there,
 * then run the frames that play them.
 */
#include "support/GameFixture.h"

#include "frame/RegisterAllTypes.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/UiComponents.h"
#include "vibration/VibroSettings.h"

#include <gtest/gtest.h>

namespace support {

GameFixture::GameFixture(const GameFixtureSettings& settings) {
    vibration::VibroSettings::VibroEnabled = false;
    HeadlessEngineSettings engine;
    engine.RegisterTypes = game::RegisterAllTypes;
    engine.Seed = settings.Seed;
    _engine = std::make_unique<HeadlessEngine>(engine);
    // The frame's subsystems have to exist before SetScript, which looks up the input system, and
    // before BeforeStart. Start comes last because it loads the scene.
    AddGameFrame(GetEngine(), settings.Frame);
    if (!settings.Script.empty()) SetScript(settings.Script);
    if (settings.BeforeStart) settings.BeforeStart(GetEngine());
    _engine->Start(0);
}

void GameFixture::SetScript(const std::string& script, const std::string& name) {
    std::string error;
    auto source = platform::input::ScriptedInputSource::Parse(script, name, error);
    // A failed ASSERT leaves only this function: the old source stays in place and the caller
    // carries on.
    ASSERT_TRUE(source) << error;
    GetEngine().GetSubsystem<platform::input::components::InputSystem>().SetSource(std::move(source));
}

void GameFixture::Tap(const std::string& object) {
    platform::scene::GameObject* target = Find(object);
    ASSERT_NE(target, nullptr) << object;
    Step();
    const auto& rect = target->GetComponent<platform::ui::components::RectTransform>().GetScreenRect();
    const float x = rect.X + rect.Width / 2, y = rect.Y + rect.Height / 2;
    // If Frame() gives 10 here, the script reads "11f press" and "12f release", and the three
    // steps below carry the game through both. The new script replaces whatever source was set
    // before.
    const auto frame = Frame() + 1;
    // Appended piece by piece: a chain of `+` on temporaries trips g++ 12's restrict warning in an
    // optimised build.
    std::string at = " ";
    at += std::to_string(x);
    at += ' ';
    at += std::to_string(y);
    at += '\n';
    std::string script = std::to_string(frame);
    script += "f press";
    script += at;
    script += std::to_string(frame + 1);
    script += "f release";
    script += at;
    SetScript(script, "tap");
    Step(3);
}

// Searches depth first and returns the first match, so with duplicate names the scene and child
// order decides. With activeOnly an inactive object ends the search of its whole branch, since
// nothing below it can be active in the hierarchy.
platform::scene::GameObject* GameFixture::Find(const std::string& name, bool activeOnly) {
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

// Also gives "" when the object exists but has no Text in it, so an empty result does not prove
// that the object is absent.
std::string GameFixture::TextOf(const std::string& name) {
    platform::scene::GameObject* o = Find(name);
    auto* text = o ? o->TryGetComponentInChildren<platform::ui::components::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

} // namespace support
