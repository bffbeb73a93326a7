// The three obstacle kinds through the real frame loop, with real physics.
#include "game/components/GameComponents.h"
#include "support/TraceCapture.h"

#include "scenarios/ShotLevels.h"
#include "scenarios/ShotWorld.h"

#include <gtest/gtest.h>

namespace shot_test {
namespace {

// The second shot is released at frame 61, after the first ball's outcome has been checked at
// frame 55, so the two balls meet the obstacle separately.
const std::string TwoShots = "5f press 540 960\n6f release 540 960\n9f press 540 960\n10f release 540 960\n"
                             "60f press 540 960\n61f release 540 960\n";

// Find throws a logic_error when there is no such object, which is turned into false here. An
// object that is already waiting to be destroyed counts as gone too.
bool Exists(ShotWorld& world, std::string_view name) {
    try {
        return !world.Find(name).IsDestroyPending();
    } catch (const std::logic_error&) {
        return false;
    }
}

TEST(ObstacleTests, EachKindRemovesOrLetsThroughTheBallAndBreakableOnesBreakOnce) {
    // RemovesBalls and Breaks are independent: the breakable kind does both, the absorbing kind
    // only removes, and the pass-through kind only breaks.
    struct Case {
        const char* Prefab;
        bool RemovesBalls;
        bool Breaks;
    } cases[] = {
        {"prefabs/ObstacleAbsorbing.json", true, false},
        {"prefabs/ObstacleBreakable.json", true, true},
        {"prefabs/ObstaclePassThrough.json", false, true},
    };
    for (const Case& c : cases) {
        support::TraceCapture trace;
        ShotWorld world(Field(At(c.Prefab, 0.0f, 7.0f, "Obstacle")), TwoShots);
        world.Play();
        // The entity is taken while the object still exists. Its handle is asked for IsAlive at
        // the end, when Find would throw for a broken obstacle.
        const ecs::Entity obstacle = world.Find("Obstacle").GetComponent<views::EntityRef>().Entity;
        world.StepTo(55);
        const auto removed = trace.Events("ball");
        if (c.RemovesBalls) {
            ASSERT_EQ(removed.size(), 1u) << c.Prefab;
            EXPECT_EQ(removed[0]["reason"], "obstacle");
        } else {
            EXPECT_TRUE(removed.empty()) << c.Prefab;
            ASSERT_EQ(world.BallsInPlay().size(), 1u);
            EXPECT_GT(world.BallsInPlay()[0].Get<game::BulletTag>().Transform->GetPosition().z, 8.0f)
                << "the ball flew on through";
        }
        // Having a DestroyTimer is the sign that the obstacle has broken.
        EXPECT_EQ(obstacle.Has<game::DestroyTimer>(), c.Breaks) << c.Prefab;
        if (c.Breaks) {
            // The pieces were let go and pushed away from the ball (forward, since it came from behind).
            for (const auto& piece : obstacle.Get<game::DesctructibleObstacle>().RigidBodyList)
                EXPECT_FALSE(piece->IsKinematic());
        }
        world.StepTo(120); // the second ball meets a broken (or an absorbing) obstacle
        // A broken obstacle no longer removes balls, so the breakable kind stays at one removal
        // and the pass-through kind at none, while the absorbing one takes the second ball and
        // reaches two.
        EXPECT_EQ(trace.Events("ball").size(), c.Breaks ? removed.size() : 2u) << c.Prefab;
        if (c.Breaks) {
            // From a second after the break the obstacle shrinks away.
            world.StepTo(140);
            const float scale = world.Find("Obstacle").GetTransform().GetLocalScale().x;
            // Strictly between 0 and 0.9: the shrinking is well under way but not finished.
            EXPECT_GT(scale, 0.0f);
            EXPECT_LT(scale, 0.9f);
        }
        world.StepTo(185);
        EXPECT_EQ(Exists(world, "Obstacle"), !c.Breaks) << c.Prefab << ": broken ones are gone 2 s later";
        EXPECT_EQ(obstacle.IsAlive(), !c.Breaks);
    }
}

TEST(ObstacleTests, BallsTouchingObstaclesOutsideARoundHaveNoEffect) {
    ShotWorld world(Field(At("prefabs/ObstacleAbsorbing.json", -2.0f, 7.0f, "Absorbing") + "," +
                          At("prefabs/ObstacleBreakable.json", 2.0f, 7.0f, "Breakable")),
                    "");
    // Outside a round the obstacle rules must not act, although the physics goes on running and
    // the balls really move.
    world.EnterState(false);
    world.Step(1);
    const ecs::Entity left = world.PlaceBall({-2.0f, 0.0f, 3.0f});
    const ecs::Entity right = world.PlaceBall({2.0f, 0.0f, 3.0f});
    left.Get<game::Bullet>().RB->SetVelocity({0.0f, 0.0f, 10.0f});
    right.Get<game::Bullet>().RB->SetVelocity({0.0f, 0.0f, 10.0f});
    // At speed 10, 40 frames are about 6.7 units, enough to bring the balls from z = 3 to the
    // obstacles at z = 7.
    world.Step(40);
    EXPECT_FALSE(left.Has<game::InPool>());
    EXPECT_FALSE(right.Has<game::InPool>());
    EXPECT_FALSE(world.Find("Breakable").GetComponent<views::EntityRef>().Entity.Has<game::DestroyTimer>());
}

} // namespace
} // namespace shot_test
