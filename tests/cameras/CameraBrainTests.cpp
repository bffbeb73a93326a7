// The brain puts the main camera where the enabled rig of highest priority says, through the real
// frame loop (LateUpdate after the targets moved in Update).

#include "cameras/CameraBrain.h"
#include "cameras/RegisterCamerasTypes.h"
#include "cameras/VirtualCameraRig.h"
#include "support/HostScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// Near follows the player from behind and looks at it; Far is a fixed overview of lower priority.
const char* CameraBrainScene = R"({"objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "CameraBrain"}]},
  {"id": 2, "name": "Near", "components": [
    {"type": "VirtualCameraRig", "Priority": 20, "Follow": 4, "LookAt": 4, "FollowOffset": [0, 2, -5]}]},
  {"id": 3, "name": "Far", "transform": {"position": [0, 30, 0], "rotation": [90, 0, 0]},
   "components": [{"type": "VirtualCameraRig", "Priority": 5}]},
  {"id": 4, "name": "Player", "transform": {"position": [1, 0, 3]}}]})";

support::HostSceneSettings Settings() {
    support::HostSceneSettings s;
    s.Scene = CameraBrainScene;
    s.RegisterTypes = cameras::RegisterCamerasTypes;
    return s;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_LT(glm::distance(a, b), 1e-3f)
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

} // namespace

TEST(CameraBrain, FollowsTheBestEnabledRigAndFallsBackWhenItIsDisabled) {
    support::HostScene game(Settings());
    platform::scene::Transform& camera = game.Find("Main Camera").GetTransform();
    platform::scene::Transform& player = game.Find("Player").GetTransform();
    game.Step();
    ExpectNear(camera.GetPosition(), {1, 2, -2});
    ExpectNear(camera.GetForward(), glm::normalize(glm::vec3(0, -2, 5)));

    player.SetPosition({-2, 0, 6});
    game.Step();
    ExpectNear(camera.GetPosition(), {-2, 2, 1});

    game.Get<cameras::VirtualCameraRig>("Near").SetEnabled(false);
    game.Step();
    EXPECT_EQ(game.Get<cameras::CameraBrain>("Main Camera").TryGetActiveRig(),
              &game.Get<cameras::VirtualCameraRig>("Far"));
    ExpectNear(camera.GetPosition(), {0, 30, 0});
    ExpectNear(camera.GetForward(), {0, -1, 0});
}

TEST(CameraBrain, DampingClosesPartOfTheGapEachFrameAndABlendEndsOnTheNewRig) {
    support::HostScene game(Settings());
    auto& near = game.Get<cameras::VirtualCameraRig>("Near");
    auto& brain = game.Get<cameras::CameraBrain>("Main Camera");
    platform::scene::Transform& camera = game.Find("Main Camera").GetTransform();
    near.Damping = 0.5f;
    game.Step();
    ExpectNear(camera.GetPosition(), {1, 2, -2}); // the first rig is taken at once

    game.Find("Player").GetTransform().SetPosition({1, 0, 13}); // 10 further along z
    game.Step();
    const float z = camera.GetPosition().z;
    EXPECT_GT(z, -2.0f);
    EXPECT_LT(z, 8.0f);
    game.Step(300);
    ExpectNear(camera.GetPosition(), {1, 2, 8});

    brain.BlendTime = 0.5f;
    near.SetEnabled(false);
    game.Step(15); // a quarter of a second: on the way
    EXPECT_GT(camera.GetPosition().y, 2.5f);
    EXPECT_LT(camera.GetPosition().y, 29.5f);
    game.Step(30);
    ExpectNear(camera.GetPosition(), {0, 30, 0});
}
