// The dotted target line's layout: straight dots from the launcher's line, then the bounce.
#include "game/systems/TargetFactory.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include "frame/RegisterAllTypes.h"

#include "scenarios/ShotLevels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace shot_test {
namespace {

enum class Kind { Plain, Tris, Obstacle };

TEST(TargetFactoryTests, DotsRunToTheHitPointAndTheBounceFollowsTheKindOfTarget) {
    struct Case {
        Kind Line;
        float A;      // degrees between +x and the line
        float Length; // from the launcher's line to the hit point
        std::size_t Straight;
        float Bounce; // direction of the bounce dots in degrees; NAN for none
    } cases[] = {
        {Kind::Plain, 60.0f, 7.5f, 6, 120.0f},   // to the side: back across
        {Kind::Plain, 79.9f, 7.5f, 6, 100.1f},   // still a side shot
        {Kind::Plain, 80.0f, 7.5f, 6, -80.0f},   // straight ahead: back toward the player
        {Kind::Plain, 100.0f, 7.5f, 6, -100.0f}, //
        {Kind::Plain, 120.0f, 1.5f, 0, 60.0f},   // closer than 2: no straight dots, still a bounce
        {Kind::Obstacle, 60.0f, 7.5f, 6, -60.0f}, {Kind::Tris, 60.0f, 7.5f, 6, NAN},
    };
    support::HeadlessEngine engine{{.RegisterTypes = game::RegisterAllTypes}};
    platform::scene::SceneManager& scenes = engine.GetScenes();
    scenes.SetActiveScene(scenes.CreateScene("Field"));
    const glm::vec3 start{0.0f, 0.3f, 1.0f};
    // One factory for every case: each line is laid out on the objects of the one before.
    game::TargetFactory factory;
    const platform::scene::GameObject* first = nullptr;
    for (const Case& c : cases) {
        const glm::vec3 end{c.Length * std::cos(c.A * DegToRad), 0.0f,
                            start.z + c.Length * std::sin(c.A * DegToRad)};
        platform::scene::GameObject& line =
            c.Line == Kind::Plain      ? factory.CreateTarget(scenes, "disc", end, start)
            : c.Line == Kind::Obstacle ? factory.CreateObstacleTarget(scenes, "disc", end, start)
                                       : factory.CreateTrisTarget(scenes, "disc", end, start);
        SCOPED_TRACE(testing::Message() << "A " << c.A << ", length " << c.Length);
        EXPECT_EQ(line.GetName(), "targetContainer");
        EXPECT_EQ(line.GetTransform().GetPosition(), glm::vec3(0.0f, 0.5f, -2.0f));
        if (!first) first = &line;
        EXPECT_EQ(&line, first) << "the line is kept";
        EXPECT_EQ(factory.TryGetLine(), &line);
        const std::size_t bounce = std::isnan(c.Bounce) ? 0 : 2;
        // The dots of this line come first; those a longer line left behind wait, inactive, after them.
        ASSERT_EQ(factory.GetDotCount(), c.Straight + bounce);
        ASSERT_GE(line.GetTransform().GetChildCount(), c.Straight + bounce);
        for (std::size_t i = 0; i < line.GetTransform().GetChildCount(); ++i)
            EXPECT_EQ(line.GetTransform().GetChild(i).GetGameObject().IsActiveSelf(), i < c.Straight + bounce)
                << i;
        for (std::size_t k = 0; k < c.Straight; ++k) {
            const glm::vec3 p = line.GetTransform().GetChild(k).GetPosition();
            const float d = static_cast<float>(k + 1);
            EXPECT_NEAR(p.x, d * std::cos(c.A * DegToRad), 1e-4f);
            EXPECT_NEAR(p.y, 0.6f, 1e-5f);
            EXPECT_NEAR(p.z, start.z + d * std::sin(c.A * DegToRad), 1e-4f);
        }
        for (std::size_t j = 0; j < bounce; ++j) {
            const platform::scene::Transform& dot = line.GetTransform().GetChild(c.Straight + j);
            const float d = static_cast<float>(j + 1);
            EXPECT_NEAR(dot.GetPosition().x, end.x + d * std::cos(c.Bounce * DegToRad), 1e-4f);
            EXPECT_NEAR(dot.GetPosition().z, end.z + d * std::sin(c.Bounce * DegToRad), 1e-4f);
            EXPECT_EQ(dot.GetGameObject().GetName(), "target");
            EXPECT_EQ(dot.GetLocalScale(), glm::vec3(0.5f));
            // Lying flat on the floor.
            EXPECT_NEAR(std::abs((dot.GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f)).y), 1.0f, 1e-5f);
            EXPECT_EQ(dot.GetGameObject().GetComponent<platform::render::components::SpriteRenderer>().Sprite,
                      "disc");
        }
    }
}

TEST(TargetFactoryTests, AHiddenLineComesBackOnItsOwnObjectsAndALostSceneGivesNewOnes) {
    support::HeadlessEngine engine{{.RegisterTypes = game::RegisterAllTypes}};
    platform::scene::SceneManager& scenes = engine.GetScenes();
    scenes.SetActiveScene(scenes.CreateScene("Field"));
    game::TargetFactory factory;
    const glm::vec3 start{0.0f, 0.3f, 1.0f}, end{0.0f, 0.0f, 9.0f};
    platform::scene::GameObject& line = factory.CreateTarget(scenes, "disc", end, start);
    const std::uint64_t key = line.GetInstanceKey();
    factory.Hide();
    EXPECT_FALSE(line.IsActiveSelf());
    EXPECT_EQ(factory.TryGetLine(), nullptr);
    EXPECT_EQ(factory.CreateTarget(scenes, "disc", end, start).GetInstanceKey(), key);
    EXPECT_TRUE(line.IsActiveSelf());

    // The line lives in the scene that was active; once it is gone the next line starts afresh there.
    scenes.SetActiveScene(scenes.CreateScene("Next"));
    platform::scene::GameObject& next = factory.CreateTarget(scenes, "disc", end, start);
    EXPECT_NE(next.GetInstanceKey(), key);
    EXPECT_EQ(&next.GetScene(), &scenes.GetActiveScene());
    EXPECT_EQ(next.GetTransform().GetChildCount(), factory.GetDotCount());
    EXPECT_TRUE(line.IsDestroyPending()) << "the line left in the other scene goes";

    factory.ReleaseHidden();
    EXPECT_FALSE(next.IsDestroyPending()) << "a line on the screen stays";
    factory.Hide();
    factory.ReleaseHidden();
    EXPECT_TRUE(next.IsDestroyPending()) << "a hidden line's objects go";
    EXPECT_EQ(factory.GetDotCount(), 0u);
}

} // namespace
} // namespace shot_test
