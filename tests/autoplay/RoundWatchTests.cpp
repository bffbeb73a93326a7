// The leak check through the real frame loop: rounds of the same level start with the same live
// counts, and one object left behind between rounds is named.
#include "GameRun.h"

#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace {

using autoplay_tests::GameRun;

autoplay::AutoplayOptions IdleRounds(int rounds) {
    autoplay::AutoplayOptions options;
    options.Mode = "idle";
    options.Rounds = rounds;
    options.LeakCheck = true;
    return options;
}

TEST(RoundWatchTests, RepeatedRoundsOfALevelStartWithTheSameCounts) {
    GameRun run(IdleRounds(4));
    ASSERT_TRUE(run.RunUntilDone(60 * 240));
    EXPECT_EQ(run.GetWatch().GetFailure(), "");
    EXPECT_EQ(run.GetWatch().GetRoundsEnded(), 4);
    const auto starts = run.GetTrace().Events("live");
    ASSERT_EQ(starts.size(), 4u);
    // Once both screens of the road are built, nothing more is made for a round.
    EXPECT_EQ(starts[2]["entities"], starts[3]["entities"]);
    EXPECT_EQ(starts[2]["objects"], starts[3]["objects"]);
    EXPECT_EQ(starts[3]["level"], "Level01");
}

TEST(RoundWatchTests, AnObjectLeftBehindEndsTheRunAndIsNamed) {
    GameRun run(IdleRounds(5));
    // Three rounds run clean; during the fourth something forgets to clean up after itself.
    while (run.GetWatch().GetRoundsStarted() < 4 && !run.GetEngine().IsQuitRequested())
        run.Step();
    ASSERT_EQ(run.GetWatch().GetFailure(), "");
    run.GetEngine().GetScenes().GetActiveScene().CreateObject("Forgotten");
    ASSERT_TRUE(run.RunUntilDone(60 * 120));
    EXPECT_LT(run.GetWatch().GetRoundsEnded(), 5);
    EXPECT_NE(run.GetWatch().GetFailure().find("round 5 on Level01"), std::string::npos)
        << run.GetWatch().GetFailure();
    EXPECT_NE(run.GetWatch().GetFailure().find("the start of round 4 on Level01"), std::string::npos)
        << run.GetWatch().GetFailure();
}

} // namespace
