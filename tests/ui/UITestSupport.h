#pragma once
// A small game for the screen tests: a host component that builds the world from its providers
// and runs it every frame, a probe provider that records what its group sees, and a fixture with a scene
// file, screen prefabs and a screens collection in a temporary assets folder, run through the real frame loop
// with the UI and a scripted pointer.

#include "core/ISystemsProvider.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "support/HeadlessEngine.h"
#include "ui/RegisterUiTypes.h"
#include "ui/ScreenComponents.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

namespace scene = platform::scene;

/// The host: one world, the providers' groups in list order, then the end-of-frame group.
class TestHost final : public scene::Component {
public:
    std::vector<scene::Ref<scene::Component>> _providers;

    void Start() override {
        World = std::make_unique<ecs::World>();
        Main = std::make_unique<ecs::Systems>(*World, "Main");
        auto end = std::make_unique<ecs::Systems>(*World, "EndFrame");
        for (const auto& p : _providers)
            if (auto* provider = dynamic_cast<core::ISystemsProvider*>(p.TryGet()))
                Main->Add(provider->GetSystems(*World, *end, *Main));
        Main->Add(std::move(end));
        Main->Init();
    }
    void Update() override {
        if (Main) Main->Run();
    }
    void OnDestroy() override {
        if (Main) Main->Destroy();
        Main.reset();
        World.reset();
    }
    void Fields(scene::FieldVisitor& v) override { v.Field("_providers", _providers); }

    std::unique_ptr<ecs::World> World;
    std::unique_ptr<ecs::Systems> Main;
};

/// What one probe group saw on each frame it ran.
struct ProbeFrame {
    std::vector<ui::ShowScreenTag> Requests;
    int UIUpdates = 0;
    int ScreenUpdates = 0;
};

/// A provider whose group records the requests, UIUpdate and ScreenUpdateTag entities it sees.
class ProbeProvider final : public scene::Component, public core::ISystemsProvider {
public:
    std::vector<ProbeFrame> Frames;

    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems&, ecs::Systems&) override {
        class Probe final : public ecs::IRunSystem {
        public:
            explicit Probe(ProbeProvider& owner) : _owner(owner) {}
            void Inject(ecs::Injector& in) override {
                in.Filter(_requests).Filter(_updates).Filter(_screenUpdates);
            }
            void Run() override {
                ProbeFrame f;
                for (ecs::Entity e : _requests)
                    f.Requests.push_back(_requests.Get<ui::ShowScreenTag>(e));
                f.UIUpdates = static_cast<int>(_updates.Count());
                f.ScreenUpdates = static_cast<int>(_screenUpdates.Count());
                _owner.Frames.push_back(f);
            }

        private:
            ProbeProvider& _owner;
            ecs::Filter<ecs::Inc<ui::ShowScreenTag>> _requests;
            ecs::Filter<ecs::Inc<ui::UIUpdate>> _updates;
            ecs::Filter<ecs::Inc<ui::ScreenUpdateTag>> _screenUpdates;
        };
        auto group = std::make_unique<ecs::Systems>(world, "Probe");
        group->Add<Probe>(*this);
        return group;
    }
};

inline void RegisterTestTypes(scene::TypeRegistry& registry) {
    platform::ui::components::RegisterUiTypes(registry);
    ui::RegisterUiTypes(registry);
    registry.RegisterComponent<TestHost>("TestHost");
    registry.RegisterComponent<ProbeProvider>("ProbeProvider");
    platform::anim::RegisterAnimTypes(registry);
}

/// A screen prefab: a stretched panel with an ECSUIScreen, optionally a button child with the
/// given extra components (JSON text of a components array's members).
std::string ScreenPrefab(const std::string& name, const std::string& buttonComponents = "");

/// A scene with a UI root canvas and a host listing a probe before the UICore provider and one after
/// it (ids 10, 11, 12), the collection of layer 0 screens 0..3 and layer 1 screen 0, and an animation
/// controller "anim/Pop.json" with states "In" (0.25 s) and "Out" (0.2 s).
class ScreensFixture {
public:
    /// `screen2Button`: extra components of a button on screen 2 (made its extension); `inputScript`:
    /// the scripted pointer's lines.
    explicit ScreensFixture(const std::string& screen2Button = "", const std::string& inputScript = "",
                            platform::ui::components::PresentationOptions options = {});
    ~ScreensFixture();

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    void Step(int frames = 1) { _engine->Step(frames); }
    ecs::World& GetWorld();
    ProbeProvider& GetProbe();
    /// The probe whose group runs after "UICore".
    ProbeProvider& GetLateProbe();
    /// Posts a request between frames (as a button or another module would).
    void Request(int layer, int id);
    /// The object named `name` anywhere in the loaded scenes, or nullptr.
    scene::GameObject* Find(std::string_view name);
    /// The created screen of (layer, id), or nullptr.
    ui::UIScreen* TryGetScreen(int layer, int id);
    scene::GameObject& GetUiRoot() { return *Find("UIRoot"); }
    std::string WriteFile(const std::string& path, const std::string& text);

private:
    support::TempAssets _assets;
    std::unique_ptr<support::HeadlessEngine> _engine;
};

} // namespace uitest
