/*
 * Runs the timed destructor system on one entity with a DestroyTag and counts the runs until the
 * entity dies. Time comes from a hand-set TimeService, so no engine or real clock is involved.
 */
#include "utils/DestroyTag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// With 0.25 s left and steps of 0.1, two runs leave about 0.05 and the third goes below 0. A NaN
// time must also end in the first run rather than keep the entity forever.
TEST(TimedDestructorSystemTests, DestroysInTheRunWhereTheTimeLeftReachesZeroOrLess) {
    struct Case {
        const char* Name;
        float DestroyTime;
        float DeltaTime;
        int RunsToDestroy;
    };
    // Steps of 0.25 are exact in binary, so "reaches 0" really is 0 and not a rounding either side.
    const Case cases[] = {
        {"reaches exactly 0", 0.5f, 0.25f, 2},     {"passes below 0", 0.25f, 0.1f, 3},
        {"0 without time passing", 0.0f, 0.0f, 1}, {"already negative", -1.0f, 0.1f, 1},
        {"not a number", std::nanf(""), 0.1f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ecs::World world;
        core::TimeService time;
        time.DeltaTime = c.DeltaTime;
        ecs::Systems group(world);
        group.Add<utils::TimedDestructorSystem>();
        group.RegisterService(&time);
        group.Init();
        const ecs::Entity e = world.CreateEntity();
        e.Get<utils::DestroyTag>().DestroyTime = c.DestroyTime;
        // The entity must survive the runs before the last, so destroying it too early fails as
        // well.
        for (int run = 1; run < c.RunsToDestroy; ++run) {
            group.Run();
            EXPECT_TRUE(e.IsAlive()) << "run " << run;
        }
        group.Run();
        EXPECT_FALSE(e.IsAlive());
    }
}

} // namespace
