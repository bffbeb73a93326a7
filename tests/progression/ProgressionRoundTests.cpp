// Coins for kills, their move on a win and their loss on a loss, through the real game: the
// automatic player shoots real balls at real enemies on the first level.
#include "currency/WalletsFacade.h"
#include "progression/ProgressionComponents.h"
#include "progression/ProgressionGame.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

namespace {

using progression::testing::Game;

int Sum(const std::vector<nlohmann::json>& events, const std::string& op) {
    int sum = 0;
    for (const auto& e : events)
        if (e["op"] == op) sum += e["amount"].get<int>();
    return sum;
}

int Count(const std::vector<nlohmann::json>& events, const std::string& op) {
    int n = 0;
    for (const auto& e : events)
        n += e["op"] == op ? 1 : 0;
    return n;
}

bool HasState(const support::TraceCapture& trace, const std::string& name) {
    for (const auto& e : trace.Events("state"))
        if (e["name"] == name) return true;
    return false;
}

TEST(ProgressionRoundTests, EveryKillPaysAndAWinMovesTheRewardWithTheLevelBonus) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    prefs.Disk()["c_wallet_0"] = 7; // coins from an earlier session
    prefs.Reopen();
    Game game;
    game.Autoplay(autoplay::AutoPlayMode::Play);
    // The first kill shows its coins rising over it.
    ASSERT_TRUE(game.StepUntil([&] { return Count(trace.Events("reward"), "earned") >= 1; }, 60 * 60));
    platform::scene::GameObject* popup = game.Find("CoinPopup(Clone)");
    ASSERT_NE(popup, nullptr) << "no +N shown";
    EXPECT_EQ(popup->GetComponent<platform::render::components::TextMesh>().Text, "+1");
    const float startY = popup->GetTransform().GetPosition().y;
    game.Step(20);
    EXPECT_GT(popup->GetTransform().GetPosition().y, startY + 0.5f) << "it rises";
    ASSERT_TRUE(game.StepUntil([&] { return HasState(trace, "RoundCompletedState"); }, 60 * 120));
    game.StopPointer(); // the result screen stays
    game.Step(2);

    // One payment per kill, by the kind of enemy, into the round reward as it happens.
    const auto kills = trace.Events("enemy");
    const auto rewards = trace.Events("reward");
    // A won first level has killed all its 4 waves of 6 default enemies, each paid once.
    int fat = 0;
    for (const auto& e : kills)
        fat += e["op"] == "killed" && e["fat"].get<bool>() ? 1 : 0;
    ASSERT_EQ(fat, 0);
    EXPECT_EQ(Count(rewards, "earned"), 24);
    const int earned = Sum(rewards, "earned");
    EXPECT_EQ(earned, 24) << "1 coin a default enemy (config data)";
    int running = 0;
    for (const auto& e : rewards)
        if (e["op"] == "earned") {
            EXPECT_EQ(e["round"].get<int>(), running += e["amount"].get<int>());
        }

    // The win moves the whole reward, then pays the bonus of the stars.
    ASSERT_EQ(Count(rewards, "moved"), 1);
    EXPECT_EQ(Sum(rewards, "moved"), earned);
    const auto stars = trace.Events("stars");
    ASSERT_EQ(stars.size(), 1u);
    const int count = stars[0]["count"];
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 3);
    EXPECT_EQ(stars[0]["level"], 1);
    const int bonus = Sum(rewards, "bonus");
    EXPECT_EQ(bonus, count == 1 ? 10 : count == 2 ? 15 : 20);
    EXPECT_EQ(prefs.Disk().at("c_wallet_0"), 7 + earned + bonus);
    EXPECT_EQ(prefs.Disk().at("pg_best_stars_0"), count);
    EXPECT_EQ(prefs.Disk().at("pg_best_share_0"), 1000);

    // The result screen counts the coins up into the badge and lights the stars.
    game.Step(120);
    EXPECT_EQ(game.TextOf("Earned"), "KILLS +" + std::to_string(earned));
    EXPECT_EQ(game.TextOf("Bonus"), "LEVEL BONUS +" + std::to_string(bonus));
    ASSERT_NE(game.Find("Stars"), nullptr);
    int lit = 0;
    for (const char* name : {"Star1", "Star2", "Star3"})
        lit += game.Find(name)->GetComponent<platform::ui::components::Image>().Color.R > 0.5f ? 1 : 0;
    EXPECT_EQ(lit, count);
}

TEST(ProgressionRoundTests, ALossKeepsNothingOfTheRewardAndRecordsHowFarThePlayerCame) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    Game game;
    game.Autoplay(autoplay::AutoPlayMode::Play);
    // A few kills, then the player stops shooting and the crowd walks in.
    ASSERT_TRUE(game.StepUntil([&] { return Count(trace.Events("reward"), "earned") >= 3; }, 60 * 60));
    game.StopPointer();
    ASSERT_TRUE(game.StepUntil([&] { return HasState(trace, "RoundFailedState"); }, 60 * 120));
    const auto rewards = trace.Events("reward");
    const int earned = Sum(rewards, "earned");
    const int killed = Count(rewards, "earned");
    ASSERT_GE(earned, 3);
    EXPECT_EQ(Count(rewards, "moved"), 0);
    ASSERT_EQ(Count(rewards, "lost"), 1);
    EXPECT_EQ(Sum(rewards, "lost"), earned);
    EXPECT_EQ(prefs.Disk().count("c_wallet_0") ? prefs.Disk().at("c_wallet_0") : 0, 0);
    EXPECT_EQ(prefs.Disk().at("pg_best_share_0"), 1000 * killed / 24) << "level 1 sends 4 waves of 6";
    EXPECT_EQ(prefs.Disk().at("pg_best_stars_0"), 0) << "no win on this level yet";

    game.Step(3);
    EXPECT_EQ(game.TextOf("Progress"), std::to_string(killed) + " of 24 defeated");
    EXPECT_EQ(game.TextOf("Best"), "New best: " + std::to_string(100 * killed / 24) + "%");

    // RETRY: the next level's start clears the reward; nothing reached the player.
    game.Step(30);
    game.Tap("RetryButton");
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 600));
    EXPECT_EQ(prefs.Disk().at("c_wallet_1"), 0);
    EXPECT_EQ(prefs.Disk().count("c_wallet_0") ? prefs.Disk().at("c_wallet_0") : 0, 0);
}

} // namespace
