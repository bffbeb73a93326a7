// Camera shake through the frame loop: a request reaches the main camera's shake, the drawn view
// moves while the camera object stays put, and the shake eases out within its time.

#include "platform/render/FeelFixture.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/CameraShake.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using platform::render::components::Camera;
using platform::render::components::CameraShake;

TEST(CameraShakeTest, ARequestShakesTheDrawnViewOnlyAndEasesOut) {
    rendertest::FeelFixture f;
    auto& camera = f.Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 20, -10});
    camera.AddComponent<Camera>();
    EXPECT_FALSE(CameraShake::Request(f.GetEngine())) << "no shake on the main camera: nothing to do";

    auto& shake = camera.AddComponent<CameraShake>();
    shake.Duration = 0.25f;
    ASSERT_TRUE(CameraShake::Request(f.GetEngine()));
    float largest = 0.0f;
    int frames = 0;
    // The limit of 60 ends the loop even if the shake never does; the frame count check then fails
    // instead of the test hanging.
    for (; frames < 60 && shake.IsShaking(); ++frames) {
        f.Step();
        const glm::vec3 moved = f.GetRender().GetDrawnView().Position - glm::vec3(0, 20, -10);
        largest = std::max(largest, glm::length(moved));
        EXPECT_LE(glm::length(moved), shake.Amplitude * 1.0001f);
        EXPECT_EQ(camera.GetTransform().GetPosition(), glm::vec3(0, 20, -10)) << "the object never moves";
    }
    EXPECT_NEAR(frames, 15, 1) << "a quarter second at 60 frames a second";
    EXPECT_GT(largest, shake.Amplitude * 0.3f) << "the picture did shake";
    // An exact comparison: a finished shake leaves no small remainder in the view.
    EXPECT_EQ(f.GetRender().GetDrawnView().Position, glm::vec3(0, 20, -10)) << "and settles where it was";
}

TEST(CameraShakeTest, RequestsDuringAShakeNeitherCutItShortNorKeepItGoing) {
    rendertest::FeelFixture f;
    auto& shake = f.Create("Camera").AddComponent<CameraShake>();
    shake.MinInterval = 0.5f;
    // Takes a strength and a duration. Time moves by Advance alone here, so this shake starts at 0
    // and would end at 0.5.
    shake.Shake(1.0f, 0.5f);
    shake.Advance(0.1f);
    const float strong = shake.GetIntensity();
    shake.Shake(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(shake.GetIntensity(), strong) << "a weak request does not cut a strong shake short";
    // Now at 0.35: the weak request made at 0.1 would have ended at 0.2, the strong one has until
    // 0.5.
    shake.Advance(0.25f);
    EXPECT_TRUE(shake.IsShaking()) << "the strong one runs its full time";
    shake.Shake(1.0f);
    EXPECT_LT(shake.GetIntensity(), strong) << "a crowd's kills within MinInterval do not restart it";
    // Now at 0.55, more than MinInterval after the start at 0; the request turned down at 0.35 did
    // not begin a new wait.
    shake.Advance(0.2f);
    shake.Shake(1.0f); // MinInterval is over
    EXPECT_FLOAT_EQ(shake.GetIntensity(), 1.0f);
    shake.Advance(0.05f);
    shake.Shake(0.0f);
    // Strength 2 without a duration must not count as a start, or the last request below would no
    // longer be stronger than the last start and MinInterval would hold it back.
    shake.Shake(2.0f, 0.0f);
    EXPECT_LT(shake.GetIntensity(), 1.0f) << "empty requests change nothing";
    shake.Shake(2.0f); // stronger than the last start: at once
    EXPECT_FLOAT_EQ(shake.GetIntensity(), 2.0f);
}

} // namespace
