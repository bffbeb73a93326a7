// The road of a level through the real game: start-up scene, game scene, the first level, taps on
// the real screens' buttons, a round lost because nobody shoots, RETRY, and the same after the
// process is "killed" and started again over the same preferences store.
#include "core/EcsStartup.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "support/GameFixture.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "vibration/VibroSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game = support::GameFixture;

std::vector<std::string> Road(const support::TraceCapture& trace) {
    std::vector<std::string> road;
    for (const auto& e : trace.Events("state"))
        road.push_back(e["name"]);
    return road;
}

TEST(GameRoadTests, TapStartLoseRetryAndStartAgainAfterAKill) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    vibration::VibroSettings::VibroEnabled = false;
    auto backEnd = std::make_unique<platform::analytics::RecordingAnalytics>();
    auto* reports = backEnd.get();
    platform::analytics::Analytics::Get().SetBackEnd(std::move(backEnd));
    {
        Game game;
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 300));
        game.Tap("TapToStartButton");
        // Nobody shoots: the first wave reaches the launcher.
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("RetryButton") != nullptr; }, 3000))
            << trace.Events("state").size() << " states, last log: "
            << (trace.Events("log").empty() ? std::string("none") : trace.Events("log").back().dump());
        game.Step(30); // the result screen's card has slid in
        game.Tap("RetryButton");
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 300));
        // The reports go with the frame's services when the game ends.
        ASSERT_EQ(reports->Reports.size(), 3u); // started "1", lost "0", restarted "0"
        EXPECT_EQ(reports->Reports[0].Level, "1");
        EXPECT_EQ(reports->Reports[1].Completed, false);
    }
    const auto road = Road(trace);
    ASSERT_GE(road.size(), 5u);
    EXPECT_EQ(road[0], "NextLevelState");
    EXPECT_EQ(road[1], "GamePlayState");
    EXPECT_EQ(road[2], "RoundFailedState");
    EXPECT_EQ(road[road.size() - 2], "RestartRoundState");
    EXPECT_EQ(road.back(), "NextLevelState");
    std::vector<std::string> levels;
    for (const auto& e : trace.Events("level"))
        levels.push_back(e["op"].get<std::string>() + std::to_string(e["level"].get<int>()));
    EXPECT_EQ(levels, (std::vector<std::string>{"requested0", "spawned0", "requested0", "spawned0"}));
    EXPECT_EQ(prefs.Disk().count("rq_current_level"), 0u); // only a win writes it

    // A later launch over the same store, after two wins were saved.
    prefs.Disk()["rq_current_level"] = 2;
    prefs.Reopen();
    {
        Game game;
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 300));
    }
    const auto after = trace.Events("level");
    EXPECT_EQ(after.back()["level"], 2);
    EXPECT_EQ(after.back()["scene"], "Level03");
    platform::analytics::Analytics::Get().SetBackEnd(nullptr);
}

} // namespace
