// A tap anywhere on a full-screen panel with TapFX spawns the effect where the main camera's ray
// meets a collider, through the real frame loop (UI dispatch, physics ray cast).

#include "utils/TapFX.h"

#include "platform/physics/components/PhysicsSystem.h"
#include "platform/physics/components/RegisterPhysicsTypes.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "support/HostScene.h"
#include "utils/RegisterUtilsTypes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// The camera looks along +z at a 2 m box; the display is 360x640, so its centre hits the box and
// a corner misses it.
const char* Scene = R"({"objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera"}]},
  {"id": 2, "name": "Box", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"id": 3, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
    {"id": 4, "name": "Panel", "components": [
      {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
      {"type": "Image"},
      {"type": "TapFX", "Effect": "prefabs/Spark.json"}]}]}]})";

std::vector<platform::scene::GameObject*> Sparks(support::HostScene& game) {
    std::vector<platform::scene::GameObject*> found;
    for (platform::scene::GameObject* root : game.GetEngine().GetScenes().GetActiveScene().GetRootObjects())
        if (root->GetName().rfind("Spark", 0) == 0 && !root->IsDestroyPending()) found.push_back(root);
    return found;
}

} // namespace

TEST(TapFX, ATapSpawnsTheEffectAtTheHitPointAndAMissSpawnsNothing) {
    support::HostSceneSettings s;
    s.Scene = Scene;
    s.Files = {{"prefabs/Spark.json", R"({"name": "Spark", "transform": {"rotation": [0, 45, 0]}})"}};
    s.Presentation = true;
    s.InputScript = "2f press 5 5\n3f release 5 5\n5f press 180 320\n6f release 180 320\n";
    s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        platform::render::components::RegisterRenderTypes(types);
        platform::ui::components::RegisterUiTypes(types);
        platform::physics::RegisterPhysicsTypes(types);
        utils::RegisterUtilsTypes(types);
    };
    s.AddSubsystems = [](platform::app::Engine& engine) {
        engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
    };
    support::HostScene game(s);

    game.Step(4);
    EXPECT_TRUE(Sparks(game).empty()) << "the corner's ray misses the box";
    game.Step(3);
    const auto sparks = Sparks(game);
    ASSERT_EQ(sparks.size(), 1u);
    const platform::scene::Transform& t = sparks[0]->GetTransform();
    EXPECT_LT(glm::distance(t.GetPosition(), glm::vec3(0, 0, -1)), 1e-3f) << "on the box's near face";
    EXPECT_LT(glm::distance(t.GetEulerAngles(), glm::vec3(0)), 1e-3f) << "no rotation";
    EXPECT_EQ(t.TryGetParent(), nullptr);
}
