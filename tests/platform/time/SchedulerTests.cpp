/*
 * Runs delayed calls and coroutine routines against a clock that moves in frames of 1/60 s, so
 * each due time can be worked out in whole frames. A test schedules calls or starts routines, then
 * Frame advances the clock and ticks the scheduler, in that order, and the log or a counter shows
 * what ran. The cases cover scaled and real time, cancelling, dead owners and pauses. Time scale 0
 * and a pause both hold back scaled waits while real ones go on.
 */
#include "platform/time/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::time;

namespace {

struct SchedulerTest : ::testing::Test {
    Clock clock;
    // Built from the clock, so the clock must stay declared above it.
    Scheduler scheduler{clock};
    std::vector<std::string> log;
    /// One frame of 1/60 s, then the scheduler's step, as the loop does.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.BeginFrame(1.0 / 60.0);
            scheduler.Tick();
        }
    }
};

TEST_F(SchedulerTest, DelayedCallsRunOnceTheirScaledDelayHasPassedUnlessCancelledOrDead) {
    Frame();
    bool alive = true;
    scheduler.Schedule({.Delay = 0.5}, [&] { log.push_back("half"); });
    const CallbackId cancelled = scheduler.Schedule({.Delay = 0.1}, [&] { log.push_back("cancelled"); });
    // The third argument is asked whether the owner is still alive. It answers false well before
    // the call is due at 0.1 s, so the call is dropped instead of run.
    scheduler.Schedule(
        {.Delay = 0.1}, [&] { log.push_back("dead"); }, [&] { return alive; });
    scheduler.Schedule({.Delay = 0.0}, [&] { log.push_back("next"); });
    scheduler.Cancel(cancelled);
    alive = false;
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"next"})) << "a zero delay runs at the next frame, not at once";
    clock.SetTimeScale(0.0f);
    Frame(60);
    EXPECT_EQ(log.size(), 1u) << "scaled delays stand still at time scale 0";
    clock.SetTimeScale(1.0f);
    // The half-second call was scheduled at 1/60 s and is due at 31/60 s. These 28 frames bring
    // scaled time to 30/60 s, one frame short.
    Frame(28);
    EXPECT_EQ(log.size(), 1u);
    Frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"next", "half"}));
    // Zero shows that the cancelled call and the dead owner's call were removed too, not merely
    // kept from running.
    EXPECT_EQ(scheduler.GetCallbackCount(), 0u);
}

TEST_F(SchedulerTest, RepeatingCallsRunEveryIntervalUntilTheirOwnerCancels) {
    int runs = 0;
    scheduler.Schedule({.Delay = 0.1, .RepeatInterval = 0.1, .Owner = 7}, [&] { ++runs; });
    Frame(31); // 0.516 s: runs at 0.1, 0.2, 0.3, 0.4, 0.5
    EXPECT_EQ(runs, 5);
    scheduler.CancelOwner(7);
    Frame(30);
    EXPECT_EQ(runs, 5);
}

// The routine holds the log by reference across its waits, so the log must outlive every resume;
// the fixture's member does.
Routine Walker(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await WaitForNextFrame{};
    log.push_back("frame");
    co_await WaitForSeconds{0.5f};
    log.push_back("scaled");
    co_await WaitForRealSeconds{0.25f};
    log.push_back("real");
}

TEST_F(SchedulerTest, RoutinesWaitForFramesScaledAndRealSeconds) {
    Frame();
    const RoutineId id = scheduler.Start(Walker(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "runs up to its first wait at once";
    EXPECT_TRUE(scheduler.IsRunning(id));
    Frame();
    EXPECT_EQ(log.back(), "frame");
    // Half a second is 30 frames: after 29 the routine still waits, and the next one resumes it.
    Frame(29);
    EXPECT_EQ(log.back(), "frame");
    Frame(1);
    EXPECT_EQ(log.back(), "scaled");
    clock.SetTimeScale(0.0f); // real seconds pass at time scale 0
    Frame(14);
    EXPECT_EQ(log.back(), "scaled");
    Frame(1);
    EXPECT_EQ(log.back(), "real");
    EXPECT_FALSE(scheduler.IsRunning(id));
    EXPECT_EQ(scheduler.GetRoutineCount(), 0u);
}

// The wait is taken by value, so the coroutine keeps its own copy after the caller's temporary is
// gone. The flag is a reference and must stay alive until the routine ends.
Routine WaitOnce(WaitForTime wait, bool& done) {
    co_await wait;
    done = true;
}

TEST_F(SchedulerTest, AWaitOfAWholeNumberOfFramesTakesExactlyThatMany) {
    struct Case {
        float Seconds;
        int Frames; // of 1/60 s
    };
    // Float durations such as 0.3f lie above their decimal value, which the double clock reaches
    // exactly at the frame; they must not spill into the next one.
    const Case cases[] = {{0.3f, 18}, {0.1f, 6}, {0.7f, 42}, {1.0f, 60}, {2.35f, 141}, {0.0f, 1}};
    for (const bool unscaled : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.Seconds) + (unscaled ? " unscaled" : " scaled"));
            Frame(7); // a start part-way through the clock
            bool done = false;
            scheduler.Start(WaitOnce({c.Seconds, unscaled}, done));
            // For the zero wait this runs no frame at all, so the check below proves that even a
            // wait of 0 s does not finish inside Start.
            Frame(c.Frames - 1);
            EXPECT_FALSE(done);
            Frame(1);
            EXPECT_TRUE(done);
        }
    }
}

// Counts once when started and once more for each frame it is resumed, so three frames give 4.
Routine Forever(int& count) {
    for (;;) {
        ++count;
        co_await WaitForNextFrame{};
    }
}

TEST_F(SchedulerTest, StoppedRoutinesAndRoutinesOfDeadOwnersNeverResume) {
    int a = 0, b = 0;
    bool ownerAlive = true;
    const RoutineId ra = scheduler.Start(Forever(a));
    scheduler.Start(Forever(b), [&] { return ownerAlive; });
    Frame(3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    scheduler.Stop(ra);
    ownerAlive = false;
    Frame(3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(scheduler.GetRoutineCount(), 0u);
}

} // namespace

// While paused, what waits on game time waits, even a call due at once; real time goes on.
TEST_F(SchedulerTest, APauseHoldsWhatWaitsOnGameTime) {
    Frame();
    bool scaledRoutine = false, realRoutine = false, nextFrame = false;
    scheduler.Start(WaitOnce({0.0f, false}, scaledRoutine));
    scheduler.Start(WaitOnce({0.05f, true}, realRoutine));
    scheduler.Schedule({0.0, 0.0, TimeBase::Scaled}, [&] { log.push_back("scaled call"); });
    scheduler.Schedule({0.05, 0.0, TimeBase::Real}, [&] { log.push_back("real call"); });
    int frames = 0;
    scheduler.Start(Forever(frames));
    // The pause takes hold at the next BeginFrame, so all ten frames that follow are paused ones.
    clock.SetPaused(true);
    Frame(10);
    EXPECT_FALSE(scaledRoutine);
    EXPECT_TRUE(realRoutine);
    EXPECT_EQ(log, (std::vector<std::string>{"real call"}));
    // One count from Start plus one for each of the ten paused frames.
    nextFrame = frames == 11;
    EXPECT_TRUE(nextFrame) << "a wait for the next frame is a frame of the screen: it goes on";
    clock.SetPaused(false);
    Frame();
    EXPECT_TRUE(scaledRoutine);
    EXPECT_EQ(log, (std::vector<std::string>{"real call", "scaled call"}));
}
