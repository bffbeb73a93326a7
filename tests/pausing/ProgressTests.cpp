// The level's progress through the real game: the play screen's bar while the automatic player
// wins the first level, and the one "All levels cleared" after the last level of the list.
#include "game/ui/LevelProgressBar.h"
#include "levels/ProgressionInfo.h"
#include "pausing/AllLevelsClearedNotice.h"
#include "pausing/PauseGame.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

namespace {

using pausing_tests::PauseGame;

bool RoundWon(PauseGame& game) {
    return game.Find("RoundCompletedScreen(Clone)") != nullptr;
}

} // namespace

// From 0 at the start, never back, to the whole level (24 enemies of the first level, no fat one)
// in the frame the round is won; the label reads the same counts.
TEST(ProgressTests, BarFillsWithTheShareOfEnemiesDefeated) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    PauseGame game("", "play");
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("LevelProgress") != nullptr; }, 600));
    auto& bar = game.Find("LevelProgress")->GetComponent<game::LevelProgressBar>();
    auto& fill = bar._fill.TryGet()->FillAmount;
    auto& label = *bar._label.TryGet();
    game.Step();
    EXPECT_EQ(fill, 0.0f);
    EXPECT_EQ(bar.GetTotal(), 24);
    float last = 0.0f;
    bool between = false;
    for (int frame = 0; frame < 12000 && !RoundWon(game); ++frame) {
        game.Step();
        ASSERT_GE(fill, last) << "frame " << game.Frame() << " " << label.GetText() << " "
                              << bar.GetDefeated() << "/" << bar.GetTotal();
        last = fill;
        EXPECT_FLOAT_EQ(fill, static_cast<float>(bar.GetDefeated()) / static_cast<float>(bar.GetTotal()));
        if (fill > 0.0f && fill < 1.0f && !between) {
            between = true;
            EXPECT_EQ(label.GetText(),
                      std::to_string(bar.GetDefeated()) + " / " + std::to_string(bar.GetTotal()));
            // Every enemy counted once: killed ones and the live ones and those still to come.
            EXPECT_EQ(bar.GetTotal(), 24);
        }
    }
    ASSERT_TRUE(RoundWon(game)) << "the automatic player wins the first level";
    EXPECT_TRUE(between);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(label.GetText(), "24 / 24");
}

// Winning the last level of the list says "All levels cleared" once; the store keeps that it was
// said, so winning it again after a restart of the game (the same saved progress) says nothing.
TEST(ProgressTests, AllLevelsClearedOnceAcrossRestarts) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first win of the last level" : "after a restart");
        prefs.Reopen();
        PauseGame game("", "play");
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("LevelProgress") != nullptr; }, 600));
        // The first level is on the field; the round that ends now counts as the tenth.
        levels::ProgressionInfo::CurrentLevel = 9;
        ASSERT_TRUE(game.StepUntil([&] { return RoundWon(game); }, 12000));
        EXPECT_EQ(levels::ProgressionInfo::CurrentLevel, 10);
        EXPECT_EQ(game.Find("AllLevelsClearedBanner") != nullptr, first);
        EXPECT_EQ(prefs.Disk().count(pausing::AllLevelsClearedNotice::SAVE_KEY), 1u) << "flushed when said";
        // The automatic player goes on (NEXT): the next win says nothing either.
        ASSERT_TRUE(game.StepUntil([&] { return !RoundWon(game); }, 600));
        ASSERT_TRUE(game.StepUntil([&] { return RoundWon(game); }, 12000));
        EXPECT_EQ(game.Find("AllLevelsClearedBanner"), nullptr);
    }
}
