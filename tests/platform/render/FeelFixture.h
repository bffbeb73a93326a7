#pragma once
// An engine for the render components' tests: an empty scene, the render and UI subsystems as
// `bx --headless` has them (an off-screen context only when `gpu` is asked for and a display is
// there), and the tweens.

#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "support/HeadlessEngine.h"

#include <memory>

namespace rendertest {

class FeelFixture {
public:
    explicit FeelFixture(bool gpu = false) {
        _assets.WriteBuildList({{"Empty", "scenes/Empty.json"}});
        _assets.Write("scenes/Empty.json", R"({ "objects": [] })");
        support::HeadlessEngineSettings settings;
        settings.Assets = _assets.GetRoot();
        settings.RegisterTypes = [](platform::scene::TypeRegistry& types) {
            platform::render::components::RegisterRenderTypes(types);
            platform::ui::components::RegisterUiTypes(types);
        };
        _engine = std::make_unique<support::HeadlessEngine>(settings);
        platform::ui::components::PresentationOptions options;
        options.Window = "360x640";
        // A screenshot far ahead is what makes a headless run open its off-screen context.
        if (gpu) options.Screenshots = {"100000:" + (_assets.GetRoot() / "never.png").string()};
        platform::ui::components::AddPresentation(GetEngine(), options, false);
        GetEngine().AddSubsystem(std::make_unique<platform::tween::TweenSystem>(GetEngine().GetClock()));
        _engine->Start(0);
    }

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    platform::render::components::RenderSystem& GetRender() {
        return GetEngine().GetSubsystem<platform::render::components::RenderSystem>();
    }
    platform::scene::GameObject& Create(const char* name) {
        return GetEngine().GetScenes().GetActiveScene().CreateObject(name);
    }
    void Step(int frames = 1) { _engine->Step(frames); }

private:
    support::TempAssets _assets;
    std::unique_ptr<support::HeadlessEngine> _engine;
};

} // namespace rendertest
