#include "utils/DestroyTag.h"

#include <gtest/gtest.h>

namespace {

TEST(TimedDestructorSystemTests, DestroysWhenTheSummedFrameTimeReachesTheTag) {
    ecs::World world;
    core::TimeService time;
    time.DeltaTime = 0.1f;
    ecs::Systems group(world);
    group.Add<utils::TimedDestructorSystem>();
    group.RegisterService(&time);
    group.Init();

    const ecs::Entity timed = world.CreateEntity();
    timed.Get<utils::DestroyTag>().DestroyTime = 0.25f;
    const ecs::Entity late = world.CreateEntity();
    late.Get<utils::DestroyTag>().DestroyTime = -1.0f;
    const ecs::Entity nan = world.CreateEntity();
    nan.Get<utils::DestroyTag>().DestroyTime = std::nanf("");

    group.Run();
    EXPECT_FALSE(late.IsAlive()) << "already negative: destroyed at the next run";
    EXPECT_FALSE(nan.IsAlive());
    group.Run();
    EXPECT_TRUE(timed.IsAlive());
    group.Run();
    EXPECT_FALSE(timed.IsAlive()) << "0.15, 0.05, -0.05: gone in the third frame";
}

} // namespace
