// A full round's steady state: 35 balls bouncing in a closed box while the player holds an aim.
// The frame must not allocate, and the same input gives the same world.
#include "game/components/GameComponents.h"
#include "support/AllocationCounter.h"

#include "scenarios/ShotLevels.h"
#include "scenarios/ShotWorld.h"

#include <gtest/gtest.h>

namespace shot_test {
namespace {

TEST(ShotSteadyStateTests, ThirtyFiveBouncingBallsAndAHeldAimAllocateNothingPerFrame) {
    ShotWorld world(BouncingBox(), "5f press 540 960\n6f release 540 960\n10f press 700 960\n");
    world.Play();
    world.StepTo(8);
    LaunchWholePool(world);
    world.Step(60); // warm up: the target line is built, capacities are reached
    ASSERT_NO_THROW(world.Find("targetContainer"));
    support::AllocationCounter allocations;
    world.Step(120);
    EXPECT_EQ(allocations.Stop(), 0);
    EXPECT_EQ(world.BallsInPlay().size(), static_cast<std::size_t>(world.GetPool().GetCapacity()));
}

TEST(ShotSteadyStateTests, TheSameInputGivesTheSameWorld) {
    const std::string script = "5f press 540 960\n6f release 540 960\n9f press 600 960\n10f release 600 960\n"
                               "50f press 430 960\n52f move 420 960\n60f release 420 960\n";
    auto run = [&] {
        ShotWorld world(ShotWorld::Settings("", script));
        world.Play();
        world.Step(240);
        return world.GetEngine().ComputeHash();
    };
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace shot_test
