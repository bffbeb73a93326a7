#include "autoplay/ShotPlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using autoplay::FieldMover;
using autoplay::FieldMultiplier;
using autoplay::FieldObstacle;

constexpr float RadToDeg = 57.2957795f;

float AngleTo(float x, float z) {
    return std::atan2(x, z) * RadToDeg;
}

struct PlanCase {
    std::string Name;
    std::vector<FieldMover> Enemies;
    std::vector<FieldMultiplier> Multipliers;
    std::vector<FieldObstacle> Obstacles;
    float Angle;
    bool ThroughMultiplier;
};

TEST(ShotPlannerTests, ChoosesTheShotASensiblePlayerWould) {
    const glm::vec3 launcher{0.0f, 0.3f, 0.0f};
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
    EXPECT_FALSE(planner.Plan(launcher, {}, {{{{0, 0, 5}}, 3}}).Valid);
}

TEST(ShotPlannerTests, LeadsAWalkerSoTheBallMeetsIt) {
    autoplay::ShotPlannerSettings settings;
    settings.BallSpeed = 20.0f;
    const autoplay::ShotPlanner planner(settings);
    const glm::vec3 launcher{0.0f};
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
    EXPECT_NEAR(autoplay::ShotPlanner(settings).Plan(launcher, {{{10, 0, 1}}}, {}).Angle, 20.0f, 1e-4f);
}

} // namespace
