// Pointer-down on a scene object reaches its entity through the UI event dispatch, and lasts until
// the next run of the end group: a probe group listed after the input provider sees it in the frame
// of the tap only.

#include "core/ISystemsProvider.h"
#include "input/InputComponents.h"
#include "input/RegisterInputTypes.h"
#include "input/UPointerListener.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "support/HostScene.h"
#include "views/RegisterViewsTypes.h"
#include "views/ViewElement.h"

#include <gtest/gtest.h>

namespace {

/// What the probe group saw at each of its runs: PointerDown entities.
std::vector<std::uint32_t>& Seen() {
    static std::vector<std::uint32_t> seen;
    return seen;
}

class PointerDownProbe final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_down); }
    void Run() override { Seen().push_back(_down.Count()); }

private:
    ecs::Filter<ecs::Inc<input::PointerDown>> _down;
};

class ProbeProvider final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems&, ecs::Systems&) override {
        auto systems = std::make_unique<ecs::Systems>(world, "Probe");
        systems->Add<PointerDownProbe>();
        return systems;
    }
};

// A full-screen panel with the listener; a tap at 3f, another at 6f.
const char* UPointerListenerScene = R"({"objects": [
  {"id": 1, "name": "Host", "components": [
    {"type": "EcsStartup", "_systemProviders": ["config/UserInputSystems.json", "config/Probe.json"]}]},
  {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
    {"id": 3, "name": "Panel", "components": [
      {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
      {"type": "Image"},
      {"type": "UPointerListener"},
      {"type": "ViewElement", "_components": [3]}]}]}]})";

} // namespace

TEST(UPointerListener, PointerDownReachesTheEntityAndLivesUntilTheEndGroup) {
    Seen().clear();
    support::HostSceneSettings s;
    s.Scene = UPointerListenerScene;
    s.Files = {{"config/UserInputSystems.json", R"({"type": "UserInputSystems"})"},
               {"config/Probe.json", R"({"type": "ProbeProvider"})"}};
    s.InputScript = "3f press 180 320\n4f release 180 320\n6f press 100 100\n6f release 100 100\n";
    s.Presentation = true;
    s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        platform::render::components::RegisterRenderTypes(types);
        platform::ui::components::RegisterUiTypes(types);
        views::RegisterViewsTypes(types);
        input::RegisterInputTypes(types);
        types.RegisterConfig<ProbeProvider>("ProbeProvider");
    };
    support::HostScene game(s);

    // The level spawner's part: the panel becomes an entity.
    ecs::World& world = game.GetWorld();
    const ecs::Entity panel = world.CreateEntity();
    game.Get<views::ViewElement>("Panel").Spawn(panel, world);
    EXPECT_EQ(game.Get<input::UPointerListener>("Panel")._entity, panel);

    game.Step(8);
    // Frames 0..7: the probe runs after the input group and before the end group.
    EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{0, 0, 0, 1, 0, 0, 1, 0}));
    EXPECT_FALSE(world.Has<input::PointerDown>(panel)) << "removed by the end group";
    EXPECT_TRUE(world.IsAlive(panel));
}
