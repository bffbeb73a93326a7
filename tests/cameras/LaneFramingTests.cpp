// The game camera's framing: first the solved placement on the screen shapes a phone and a
// desktop give, checked by projecting the field's lines through the same camera maths that
// drawing and picking use; then the game itself on two phones, where the main camera must show
// the launcher low and the spawn line high as it plays.

#include "cameras/LaneFraming.h"
#include "platform/render/CameraView.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "support/GameFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using cameras::FrameLane;
using cameras::LaneFramingSettings;
using platform::render::CameraView;

CameraView ViewOf(const cameras::LaneShot& shot) {
    CameraView view;
    view.Position = shot.Position;
    view.Rotation = glm::angleAxis(glm::radians(shot.Pitch), glm::vec3(1.0f, 0.0f, 0.0f));
    view.FieldOfView = shot.FieldOfView;
    return view;
}

// Where the ray through a screen point meets the ground (y = 0).
glm::vec3 OnGround(const CameraView& view, glm::vec2 point, glm::vec2 screen) {
    const platform::render::Ray ray = view.ScreenPointToRay(point, screen);
    return ray.Origin + ray.Direction * (-ray.Origin.y / ray.Direction.y);
}

TEST(LaneFraming, TheFieldsLinesLandWhereTheFramingAsksOnEveryScreenShape) {
    const LaneFramingSettings s;
    struct Case {
        glm::vec2 Screen;
        bool Fills; // the lane's width spans the screen at the launcher
    } cases[] = {{{1080, 1920}, true}, {{1080, 2400}, true}, {{720, 1280}, true}, {{1920, 1080}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.Screen.x)) + "x" + std::to_string(int(c.Screen.y)));
        const cameras::LaneShot shot = FrameLane(s, c.Screen.x / c.Screen.y);
        const CameraView view = ViewOf(shot);
        EXPECT_EQ(shot.FillsWidth, c.Fills);
        EXPECT_NEAR(OnGround(view, {c.Screen.x / 2, 0.0f}, c.Screen).z, s.NearEdge, 0.01f)
            << "the ground behind the launcher is on the bottom edge: nothing empty below";
        const glm::vec3 spawn = view.WorldToScreenPoint({0.0f, 0.0f, s.FarLine}, c.Screen);
        EXPECT_NEAR(spawn.y / c.Screen.y, s.FarLineHeight, 0.002f) << "the spawn line stands high";
        const glm::vec3 launcher = view.WorldToScreenPoint({0.0f, 0.0f, 0.0f}, c.Screen);
        EXPECT_LT(launcher.y / c.Screen.y, 0.12f) << "the launcher stands low";
        EXPECT_NEAR(launcher.x, c.Screen.x / 2, 0.5f) << "the lane is centred";
        const glm::vec3 edge = view.WorldToScreenPoint({s.HalfWidth, 0.0f, s.WidthAt}, c.Screen);
        if (c.Fills) {
            EXPECT_NEAR(edge.x, c.Screen.x, 1.0f) << "the lane's width at the launcher is the screen's";
        } else {
            EXPECT_LT(edge.x, c.Screen.x * 0.75f) << "a wide screen shows room beside the lane";
            EXPECT_NEAR(shot.Pitch, s.WidePitch, 1e-4f);
        }
    }
    // A taller phone looks down more steeply to show the same field.
    EXPECT_GT(FrameLane(s, 1080.0f / 2400.0f).Pitch, FrameLane(s, 1080.0f / 1920.0f).Pitch);
}

TEST(LaneFraming, TheGamesCameraFramesTheFieldOnTwoPhonesAsItPlays) {
    for (const char* window : {"1080x1920", "1080x2400"}) {
        SCOPED_TRACE(window);
        support::GameFixtureSettings settings;
        settings.Frame.Window = window;
        settings.Frame.WorldPointer = false;
        support::GameFixture game(settings);
        auto* render = game.GetEngine().TryGetSubsystem<platform::render::components::RenderSystem>();
        ASSERT_NE(render, nullptr);
        // The game scene and the first level are in.
        ASSERT_TRUE(game.StepUntil([&] { return render->TryGetMainCamera() && game.Find("Launcher"); }, 300));
        const auto* camera = render->TryGetMainCamera();
        const glm::vec2 screen = glm::vec2(render->GetDisplaySize());
        const CameraView view = camera->GetView();
        platform::scene::GameObject* launcher = game.Find("Launcher");
        ASSERT_NE(launcher, nullptr);
        const glm::vec3 low = view.WorldToScreenPoint(launcher->GetTransform().GetPosition(), screen);
        EXPECT_LT(low.y / screen.y, 0.15f);
        EXPECT_GT(low.y, 0.0f);
        const auto* framing = camera->GetGameObject().TryGetComponent<cameras::LaneFraming>();
        ASSERT_NE(framing, nullptr) << "the main camera frames the lane";
        const glm::vec3 spawn = view.WorldToScreenPoint({0.0f, 0.0f, framing->Settings.FarLine}, screen);
        EXPECT_NEAR(spawn.y / screen.y, framing->Settings.FarLineHeight, 0.01f);
    }
}

} // namespace
