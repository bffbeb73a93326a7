#pragma once
// A headless engine over a temporary assets folder whose scene holds the ECS host (an object named
// "Host" with an EcsStartup) and whatever else a module test needs; input comes from a script,
// through the input subsystem only, or through the whole presentation (input, render, UI) when
// taps must reach UI objects.

#include "core/EcsStartup.h"
#include "core/RegisterCoreTypes.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/Presentation.h"
#include "support/HeadlessEngine.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct HostSceneSettings {
    /// The scene file (build index 0).
    std::string Scene;
    /// Further files under the assets folder: (path, text).
    std::vector<std::pair<std::string, std::string>> Files;
    /// Timed input lines (see ScriptedInputSource); empty for no input.
    std::string InputScript;
    /// Adds input, render and UI subsystems (a 360x640 display) instead of the input subsystem alone.
    bool Presentation = false;
    /// With Presentation: "FRAME:FILE" captures, which also make a headless run open an off-screen
    /// context when a display is available.
    std::vector<std::string> Screenshots;
    std::function<void(platform::scene::TypeRegistry&)> RegisterTypes;
    /// Runs before the scene loads, after the input (or presentation) subsystems are added.
    std::function<void(platform::app::Engine&)> AddSubsystems;
};

class HostScene {
public:
    explicit HostScene(const HostSceneSettings& settings) {
        _files.WriteBuildList({{"Test", "scenes/Test.json"}});
        _files.Write("scenes/Test.json", settings.Scene);
        for (const auto& [path, text] : settings.Files)
            _files.Write(path, text);
        HeadlessEngineSettings engineSettings;
        engineSettings.Assets = _files.GetRoot();
        engineSettings.RegisterTypes = [&](platform::scene::TypeRegistry& types) {
            core::RegisterCoreTypes(types);
            if (settings.RegisterTypes) settings.RegisterTypes(types);
        };
        _engine = std::make_unique<HeadlessEngine>(engineSettings);
        platform::app::Engine& engine = _engine->GetEngine();
        if (settings.Presentation) {
            platform::ui::components::PresentationOptions options;
            options.Window = "360x640";
            options.Screenshots = settings.Screenshots;
            if (!settings.InputScript.empty()) {
                _files.Write("input.txt", settings.InputScript);
                options.InputScript = (_files.GetRoot() / "input.txt").string();
            }
            platform::ui::components::AddPresentation(engine, options, false);
        } else {
            auto& input =
                engine.AddSubsystem(std::make_unique<platform::input::components::InputSystem>(engine));
            if (!settings.InputScript.empty()) {
                std::string error;
                auto source =
                    platform::input::ScriptedInputSource::Parse(settings.InputScript, "script", error);
                if (!source) throw std::runtime_error(error);
                input.SetSource(std::move(source));
            }
        }
        if (settings.AddSubsystems) settings.AddSubsystems(engine);
        _engine->Start(0);
    }

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    void Step(int frames = 1) { _engine->Step(frames); }

    /// Any object of the loaded scenes by name (depth first); throws when there is none.
    platform::scene::GameObject& Find(std::string_view name) {
        auto find = [&](platform::scene::GameObject& o, auto& self) -> platform::scene::GameObject* {
            if (o.GetName() == name) return &o;
            for (platform::scene::Transform* c : o.GetTransform().GetChildren())
                if (auto* hit = self(c->GetGameObject(), self)) return hit;
            return nullptr;
        };
        std::vector<platform::scene::Scene*> scenes = GetEngine().GetScenes().GetLoadedScenes();
        scenes.push_back(&GetEngine().GetScenes().GetKeptScene());
        for (platform::scene::Scene* s : scenes)
            for (platform::scene::GameObject* root : s->GetRootObjects())
                if (auto* hit = find(*root, find)) return *hit;
        throw std::logic_error("no object named " + std::string(name));
    }
    template <class T>
    T& Get(std::string_view object) {
        return Find(object).GetComponent<T>();
    }

    /// The host's world (it must be running).
    ecs::World& GetWorld() {
        ecs::World* world = Get<core::EcsStartup>("Host").TryGetWorld();
        if (!world) throw std::logic_error("the host is not running");
        return *world;
    }
    /// How many entities of the host's world have T.
    template <class T>
    std::uint32_t Count() {
        return GetWorld().template GetPool<T>().Count();
    }

private:
    TempAssets _files;
    std::unique_ptr<HeadlessEngine> _engine;
};

} // namespace support
