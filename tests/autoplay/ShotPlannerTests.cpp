/*
 * Checks the shot planner in three ways: whole plans against tables of expected angles, the lead
 * on a walking target against the ball's own flight time, and banked shots against the real
 * physics. The expected angles are worked out here from ground positions, and flags on the plan
 * tell whether the shot goes through a multiplier or off a wall. Settings go in when a planner is
 * built, so a test that changes them builds a new planner.
 */
#include "autoplay/ShotPlanner.h"
#include "scenarios/ShotWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using autoplay::FieldMover;
using autoplay::FieldMultiplier;
using autoplay::FieldObstacle;

constexpr float RadToDeg = 57.2957795f;

// Zero points along +z and positive angles turn towards +x, which is why x comes first in atan2:
// (4, 9) gives about 24 degrees and (-1, 5) about -11.3.
float AngleTo(float x, float z) {
    return std::atan2(x, z) * RadToDeg;
}

struct PlanCase {
    std::string Name;
    std::vector<FieldMover> Enemies;
    std::vector<FieldMultiplier> Multipliers;
    std::vector<FieldObstacle> Obstacles;
    // In degrees. The enemies in these cases are listed with a position only, so the expected
    // angle points at the spot itself, with no lead.
    float Angle;
    bool ThroughMultiplier;
};

TEST(ShotPlannerTests, ChoosesTheShotASensiblePlayerWould) {
    const glm::vec3 launcher{0.0f, 0.3f, 0.0f};
    // The gate cases differ in one condition at a time. A gate at (2, 6) before a crowd at z = 14
    // to 16 is worth the shot, at about 18.4 degrees. It loses to the closest enemy when that
    // enemy is already at z = 5, when the gate at z = 12 lies behind the front enemy at z = 9, or
    // when a hole at z = 10 lies between the gate at z = 6 and the crowd.
    const std::vector<PlanCase> cases = {
        {"closest of two enemies", {{{3, 0, 12}}, {{-1, 0, 5}}}, {}, {}, AngleTo(-1, 5), false},
        {"a hole in front of the closest: the next one",
         {{{0, 0, 8}}, {{4, 0, 9}}},
         {},
         {{{0, 0, 4}, 0.8f}},
         AngleTo(4, 9),
         false},
        {"every path blocked: still the closest", {{{0, 0, 8}}}, {}, {{{0, 0, 4}, 0.8f}}, 0.0f, false},
        {"a x3 gate in front of a crowd",
         {{{-2, 0, 14}}, {{0, 0, 15}}, {{2, 0, 15}}, {{1, 0, 16}}},
         {{{{2, 0, 6}}, 3}},
         {},
         AngleTo(2, 6),
         true},
        {"the crowd is close: no time for the gate",
         {{{-1, 0, 5}}, {{0, 0, 15}}, {{2, 0, 15}}, {{1, 0, 16}}},
         {{{{2, 0, 3}}, 3}},
         {},
         AngleTo(-1, 5),
         false},
        {"a gate behind the crowd's front is no help",
         {{{1, 0, 9}}, {{0, 0, 15}}, {{2, 0, 15}}},
         {{{{-2, 0, 12}}, 5}},
         {},
         AngleTo(1, 9),
         false},
        {"a gate whose copies would fall in a hole",
         {{{-2, 0, 14}}, {{0, 0, 15}}, {{2, 0, 15}}},
         {{{{0, 0, 6}}, 3}},
         {{{0, 0, 10}, 0.8f}},
         AngleTo(-2, 14),
         false},
    };
    const autoplay::ShotPlanner planner;
    for (const PlanCase& c : cases) {
        const autoplay::ShotPlan plan = planner.Plan(launcher, c.Enemies, c.Multipliers, c.Obstacles);
        ASSERT_TRUE(plan.Valid) << c.Name;
        EXPECT_NEAR(plan.Angle, c.Angle, 0.05f) << c.Name;
        EXPECT_EQ(plan.ThroughMultiplier, c.ThroughMultiplier) << c.Name;
    }
    // A multiplier alone is no target: with no enemies the plan must come back invalid.
    EXPECT_FALSE(planner.Plan(launcher, {}, {{{{0, 0, 5}}, 3}}).Valid);
}

TEST(ShotPlannerTests, LeadsAWalkerSoTheBallMeetsIt) {
    autoplay::ShotPlannerSettings settings;
    settings.BallSpeed = 20.0f;
    const autoplay::ShotPlanner planner(settings);
    const glm::vec3 launcher{0.0f};
    // The walker crosses to the right while coming closer. At 20 units a second the ball meets it
    // after about 0.77 seconds, near x = -2.46, z = 15.23, about 15.4 units from the launcher.
    const FieldMover walker{{-4, 0, 16}, {2, 0, -1}};
    const glm::vec3 meet = planner.Lead(launcher, walker);
    // Where the ball is when the walker is there: the same moment for both.
    const float ballTime = std::hypot(meet.x, meet.z) / settings.BallSpeed;
    const glm::vec3 walked = walker.Position + walker.Velocity * ballTime;
    EXPECT_NEAR(meet.x, walked.x, 0.01f);
    EXPECT_NEAR(meet.z, walked.z, 0.01f);
    EXPECT_GT(meet.x, walker.Position.x);
    // The reach stops the aim at what the finger can give.
    settings.Reach = 20.0f;
    // The enemy at (10, 1) stands at about 84 degrees, so the plan must stop at the 20 degree
    // reach.
    EXPECT_NEAR(autoplay::ShotPlanner(settings).Plan(launcher, {{{10, 0, 1}}}, {}).Angle, 20.0f, 1e-4f);
}

// The walls are given by their inner faces. The speed is the same 14 at which the physics test
// launches its ball, so change both together.
autoplay::ShotPlannerSettings Walled() {
    autoplay::ShotPlannerSettings settings;
    settings.BallSpeed = 14.0f;
    settings.HasSideWalls = true;
    settings.WallLeft = -5.5f;
    settings.WallRight = 5.5f;
    return settings;
}

TEST(ShotPlannerTests, BanksOffASideWallWhenTheWayIsBlocked) {
    const glm::vec3 launcher{0.0f, 0.3f, 0.0f};
    // The ball's centre turns 0.3 short of the face: the target's mirror image is at x = 10.4.
    const float right = AngleTo(10.4f, 8.0f);
    struct Case {
        std::string Name;
        std::vector<FieldObstacle> Obstacles;
        bool Walls;
        float Angle;
        bool OffWall;
    };
    // The right bank is about 52.4 degrees and turns at x = 5.2, z = 4. Its first leg keeps x / z
    // at 10.4 / 8 = 1.3, so the hole at (3.4, 2.6) sits on it and closes that side only; the
    // mirrored hole at -3.4 closes the other. With no way left, the plan falls back to the
    // straight shot, blocked or not.
    const std::vector<Case> cases = {
        {"open: straight on", {}, true, 0.0f, false},
        {"a hole in front: off the right wall", {{{0, 0, 4}, 0.8f}}, true, right, true},
        {"the right way blocked too: off the left wall",
         {{{0, 0, 4}, 0.8f}, {{3.4f, 0, 2.6f}, 0.8f}},
         true,
         -right,
         true},
        {"both ways blocked: straight at the closest",
         {{{0, 0, 4}, 0.8f}, {{3.4f, 0, 2.6f}, 0.8f}, {{-3.4f, 0, 2.6f}, 0.8f}},
         true,
         0.0f,
         false},
        {"no walls seen: straight at the closest", {{{0, 0, 4}, 0.8f}}, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        autoplay::ShotPlannerSettings settings = Walled();
        settings.HasSideWalls = c.Walls;
        const autoplay::ShotPlan plan =
            autoplay::ShotPlanner(settings).Plan(launcher, {{{0, 0, 8}}}, {}, c.Obstacles);
        ASSERT_TRUE(plan.Valid) << c.Name;
        EXPECT_NEAR(plan.Angle, c.Angle, 0.05f) << c.Name;
        EXPECT_EQ(plan.OffWall, c.OffWall) << c.Name;
    }
}

// The plan's mirror geometry against the real physics: a ball sent along the banked angle between
// the game's own walls comes back across the field where the target stands.
TEST(ShotPlannerTests, ABankedBallMeetsItsTargetBetweenRealWalls) {
    shot_test::ShotWorld world(R"([
        {"name": "WallLeft", "prefab": "prefabs/Wall.json", "transform": {"position": [-5.75, 0, 8], "scale": [1, 1, 34]}},
        {"name": "WallRight", "prefab": "prefabs/Wall.json", "transform": {"position": [5.75, 0, 8], "scale": [1, 1, 34]}}
    ])",
                               "");
    world.Play();
    world.Step(2);
    const glm::vec3 from{0.0f, 0.0f, 1.0f};
    for (const glm::vec3 target : {glm::vec3{0, 0, 9}, glm::vec3{-2, 0, 14}, glm::vec3{1.5f, 0, 6}}) {
        SCOPED_TRACE(target.x);
        autoplay::ShotPlan plan;
        const FieldMover still{target};
        // The obstacle passed below sits halfway to the target: for the target at z = 9 it is at z
        // = 5, right on the straight line.
        const autoplay::ShotPlanner planner(Walled());
        // Blocked straight on, so the planner banks.
        plan = planner.Plan(from, {still}, {}, {{(from + target) * 0.5f, 0.5f}});
        ASSERT_TRUE(plan.OffWall);
        const ecs::Entity ball = world.PlaceBall(from);
        const float rad = plan.Angle / RadToDeg;
        // Sine goes to x and cosine to z because the plan's angle is measured from +z; swapping
        // them would send the ball towards the wrong wall position.
        ball.Get<game::Bullet>().RB->SetVelocity({14.0f * std::sin(rad), 0.0f, 14.0f * std::cos(rad)});
        glm::vec3 last = ball.Get<game::Bullet>().RB->GetPosition();
        bool crossed = false;
        for (int frame = 0; frame < 120 && !crossed; ++frame) {
            world.Step();
            const glm::vec3 now = ball.Get<game::Bullet>().RB->GetPosition();
            // A frame seldom ends exactly at the target's depth, so x is interpolated between the
            // two frames around it. With z going from 8.9 to 9.1 and a target at 9, t is 0.5. The
            // condition makes now.z greater than last.z, so the division is never by zero.
            if (last.z < target.z && now.z >= target.z) {
                const float t = (target.z - last.z) / (now.z - last.z);
                EXPECT_NEAR(last.x + (now.x - last.x) * t, target.x, 0.4f);
                crossed = true;
            }
            last = now;
        }
        // Without this, a ball that never got as far as the target would pass, since the position
        // check runs only on a crossing.
        EXPECT_TRUE(crossed);
        // The three targets share one world, so this ball is tagged for removal and given two
        // frames before the next is placed.
        ball.Get<game::DestroyBullet>();
        world.Step(2);
    }
}

} // namespace
