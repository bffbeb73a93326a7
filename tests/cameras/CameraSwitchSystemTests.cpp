// Registering and switching virtual cameras through the real frame loop: requests are put on
// entities between frames, as another module's system would.

#include "cameras/CameraComponents.h"
#include "cameras/RegisterCamerasTypes.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/render/components/VirtualCamera.h"
#include "support/HostScene.h"

#include <gtest/gtest.h>

namespace {

// Cameras A and B share id 1, C is 2; D is not registered. Target T, Other O.
const char* Scene = R"({"objects": [
  {"id": 2, "name": "CameraUtils", "components": [
    {"id": 9, "type": "CameraUtilsProvider", "_cameraBindings": 2},
    {"type": "CameraBindings", "Cameras": [{"ID": 1, "Camera": 3}, {"ID": 1, "Camera": 4}, {"ID": 2, "Camera": 5}]}]},
  {"id": 3, "name": "A", "components": [{"type": "VirtualCamera"}]},
  {"id": 4, "name": "B", "components": [{"type": "VirtualCamera"}]},
  {"id": 5, "name": "C", "components": [{"type": "VirtualCamera"}]},
  {"id": 6, "name": "D", "components": [{"type": "VirtualCamera", "LookAt": 8}]},
  {"id": 7, "name": "T"},
  {"id": 8, "name": "O"},
  {"id": 1, "name": "Host", "components": [{"type": "EcsStartup", "_systemProviders": [9]}]}]})";

// Each test gets its own fixture and so a freshly loaded scene. The render types are registered
// along with the camera types because the scene's objects carry the platform's VirtualCamera
// component.
struct CameraSwitch : ::testing::Test {
    support::HostScene Game{[] {
        support::HostSceneSettings s;
        s.Scene = Scene;
        s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
            platform::render::components::RegisterRenderTypes(types);
            cameras::RegisterCamerasTypes(types);
        };
        return s;
    }()};

    // This is the platform's scene component, which holds the enabled state and the targets. The
    // cameras::VirtualCamera counted in the tests is a different type: the ECS record that pairs
    // an id with such a component.
    platform::render::components::VirtualCamera& Rig(std::string_view name) {
        return Game.Get<platform::render::components::VirtualCamera>(name);
    }
    platform::scene::Transform* Target() { return &Game.Find("T").GetTransform(); }
    // Every request carries T as its target, even with both flags false, so only the flags decide
    // what a camera receives. Each call makes its own entity, which lets two requests wait for the
    // same frame.
    void Request(int id, bool lookAt, bool follow) {
        ecs::World& world = Game.GetWorld();
        cameras::SwitchCameraTag tag;
        tag.CameraId = id;
        tag.LookAt = lookAt;
        tag.Follow = follow;
        tag.target = Target();
        world.Set(world.CreateEntity(), tag);
    }
    // Names come out in the fixed order A to D, whatever order the cameras were switched in, so
    // the result can be compared as a string.
    std::string Enabled() {
        std::string s;
        for (const char* name : {"A", "B", "C", "D"})
            if (Rig(name).IsEnabled()) s += name;
        return s;
    }
};

} // namespace

// No frame is stepped here: the cameras must be registered once the fixture is built. A and B both
// keep an entry although they share id 1.
TEST_F(CameraSwitch, EveryEntryIsRegisteredInOrderAsItsOwnEntity) {
    ASSERT_EQ(Game.Count<cameras::VirtualCamera>(), 3u);
    auto& pool = Game.GetWorld().GetPool<cameras::VirtualCamera>();
    EXPECT_EQ(pool.At(pool.Entities()[0]).Camera.TryGet(), &Rig("A"));
    EXPECT_EQ(pool.At(pool.Entities()[2]).id, 2);
}

TEST_F(CameraSwitch, SharedIdsGoTogetherAndTheLaterOfTwoRequestsDecides) {
    Request(1, true, true);
    Game.Step();
    // A and B have the requested id, C is registered under another and goes off, and D stays on
    // because no binding lists it.
    EXPECT_EQ(Enabled(), "ABD");
    for (const char* name : {"A", "B"}) {
        EXPECT_EQ(Rig(name).LookAt.TryGet(), Target()) << name;
        EXPECT_EQ(Rig(name).Follow.TryGet(), Target()) << name;
    }
    EXPECT_EQ(Game.Count<cameras::SwitchCameraTag>(), 0u);
    EXPECT_EQ(Game.GetWorld().EntityCount(), 3u) << "the request entities are gone";

    // Both requests are handled in one frame, in the order they were made: the first turns C on
    // and gives it T, then the second turns A and B back on and C off. C keeps the target it got,
    // so disabling does not clear it.
    Request(2, true, false);
    Request(1, false, true);
    Game.Step();
    EXPECT_EQ(Enabled(), "ABD");
    // The earlier request had set this to T, so a false flag clears the old target instead of
    // leaving it.
    EXPECT_EQ(Rig("A").LookAt.TryGet(), nullptr);
    EXPECT_EQ(Rig("A").Follow.TryGet(), Target());
    EXPECT_EQ(Rig("C").LookAt.TryGet(), Target()) << "the first request was applied too";
}

TEST_F(CameraSwitch, BothFlagsFalseEnablesAndClearsAndUnknownIdsDisableEveryRegisteredCamera) {
    // Gives C both targets first, so that the null checks further down show a real clearing.
    Request(2, true, true);
    Game.Step();
    ASSERT_EQ(Enabled(), "CD");
    Request(2, false, false);
    Game.Step();
    EXPECT_EQ(Enabled(), "CD");
    EXPECT_EQ(Rig("C").LookAt.TryGet(), nullptr);
    EXPECT_EQ(Rig("C").Follow.TryGet(), nullptr);

    // No binding uses camera id 7, so A, B and C all go off. The scene object with id 7 is T,
    // which has nothing to do with camera ids.
    Request(7, true, true);
    Game.Step();
    EXPECT_EQ(Enabled(), "D") << "the unlisted camera is never touched";
    // D still looks at O, the target the scene file gave it.
    EXPECT_EQ(Rig("D").LookAt.TryGet(), &Game.Find("O").GetTransform());
}

TEST_F(CameraSwitch, ARegisteredCameraWhoseObjectIsGoneIsSkipped) {
    // A is registered before B under the same id, so the request has to get past the missing
    // camera to reach B.
    Game.Find("A").Destroy();
    Game.Step();
    Request(1, true, false);
    Game.Step();
    EXPECT_TRUE(Rig("B").IsEnabled());
    // B was enabled from the start, so it is this target that shows the request arrived.
    EXPECT_EQ(Rig("B").LookAt.TryGet(), Target());
}
