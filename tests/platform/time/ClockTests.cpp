/*
 * Drives a clock by hand with chosen frame lengths and checks how scaled time, unscaled time,
 * fixed steps and the two frame counters part ways. BeginFrame advances the clock by one frame,
 * and TakeFixedStep is then called until it returns false to drain the steps that have come due.
 */
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

using platform::time::Clock;

TEST(ClockTest, FixedStepsFollowScaledTimeAndTheFrameCounterCountsFrames) {
    Clock clock;
    // The counter starts below zero so that the first frame is number 0; sixty frames therefore
    // end at 59.
    EXPECT_EQ(clock.GetFrameCount(), -1);
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        clock.BeginFrame(1.0 / 60.0);
        while (clock.TakeFixedStep())
            ++steps;
    }
    EXPECT_EQ(clock.GetFrameCount(), 59);
    EXPECT_NEAR(clock.GetTime(), 1.0f, 1e-5f);
    EXPECT_EQ(steps, 50) << "one second holds fifty 0.02 s steps";
    EXPECT_FLOAT_EQ(clock.GetFixedDeltaTime(), 0.02f);

    clock.SetTimeScale(0.0f);
    clock.BeginFrame(1.0 / 60.0);
    EXPECT_EQ(clock.GetDeltaTime(), 0.0f);
    EXPECT_FALSE(clock.TakeFixedStep());
    EXPECT_NEAR(clock.GetUnscaledTime(), 61.0f / 60.0f, 1e-5f);

    clock.SetTimeScale(2.0f);
    clock.BeginFrame(10.0); // a stall is clamped
    // The stall is cut to 1/3 s before the time scale applies, so the scaled step at double speed
    // is 2/3 s.
    EXPECT_NEAR(clock.GetUnscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(clock.GetDeltaTime(), 2.0f / 3.0f, 1e-6f);
}

TEST(ClockTest, APauseTakesEffectAtTheNextFrameAndStopsGameTimeAndGameFrames) {
    Clock clock;
    for (int i = 0; i < 10; ++i)
        clock.BeginFrame(1.0 / 60.0);
    clock.SetPaused(true);
    EXPECT_FALSE(clock.IsPaused()) << "the frame under way stays a game frame";
    const float time = clock.GetTime();
    for (int i = 0; i < 30; ++i) {
        clock.BeginFrame(1.0 / 60.0);
        EXPECT_TRUE(clock.IsPaused());
        EXPECT_EQ(clock.GetDeltaTime(), 0.0f);
        EXPECT_FALSE(clock.TakeFixedStep());
    }
    EXPECT_EQ(clock.GetTime(), time);
    EXPECT_EQ(clock.GetFrameCount(), 39);
    // The ten frames before the pause are numbers 0 to 9. The thirty paused ones raise the other
    // counter to 39 and leave this one alone.
    EXPECT_EQ(clock.GetGameFrameCount(), 9);
    EXPECT_NEAR(clock.GetUnscaledTime(), 40.0f / 60.0f, 1e-5f);
    clock.SetPaused(false);
    clock.BeginFrame(1.0 / 60.0);
    EXPECT_FALSE(clock.IsPaused());
    EXPECT_EQ(clock.GetGameFrameCount(), 10);
    EXPECT_NEAR(clock.GetTime(), 11.0f / 60.0f, 1e-5f);
}
