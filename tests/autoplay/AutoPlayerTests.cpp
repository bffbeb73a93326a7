// The automatic player through the real frame loop: it starts rounds, shoots where it means to
// through the pointer alone, and presses the result screens' buttons.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using autoplay_tests::GameRun;

std::vector<std::string> Results(const support::TraceCapture& trace) {
    std::vector<std::string> results;
    for (const auto& e : trace.Events("state"))
        if (e["name"] == "RoundCompletedState" || e["name"] == "RoundFailedState")
            results.push_back(e["name"]);
    return results;
}

TEST(AutoPlayerTests, WinsTheFirstLevelAndGoesOnWithNext) {
    autoplay::AutoplayOptions options;
    options.Mode = "play";
    options.Rounds = 2;
    GameRun run(options);
    ASSERT_TRUE(run.RunUntilDone(60 * 240));
    EXPECT_EQ(run.GetWatch().GetRoundsEnded(), 2);
    EXPECT_EQ(Results(run.GetTrace()),
              (std::vector<std::string>{"RoundCompletedState", "RoundCompletedState"}));

    // Each shot left along the angle the player aimed for: the pointer x it chose is what the game
    // read back as that angle.
    const auto aims = run.GetTrace().Events("autoplay");
    const auto shots = run.GetTrace().Events("shot");
    ASSERT_GE(shots.size(), 5u);
    std::size_t matched = 0;
    for (const auto& shot : shots) {
        const nlohmann::json* aim = nullptr;
        for (const auto& a : aims)
            if (a["op"] == "aim" && a["frame"].get<int>() < shot["frame"].get<int>()) aim = &a;
        ASSERT_NE(aim, nullptr);
        if (std::abs((*aim)["angle"].get<float>() - shot["angle"].get<float>()) < 0.5f) ++matched;
    }
    EXPECT_EQ(matched, shots.size());

    std::vector<std::string> taps;
    for (const auto& a : aims)
        if (a["op"] == "tap") taps.push_back(a["label"]);
    EXPECT_EQ(taps, (std::vector<std::string>{"TAP TO START", "NEXT", "TAP TO START"}));
    const auto levels = run.GetTrace().Events("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back()["scene"], "Level02");
}

TEST(AutoPlayerTests, IdleStartsRoundsNeverShootsAndRetries) {
    autoplay::AutoplayOptions options;
    options.Mode = "idle";
    options.Rounds = 2;
    GameRun run(options);
    ASSERT_TRUE(run.RunUntilDone(60 * 120));
    EXPECT_EQ(Results(run.GetTrace()), (std::vector<std::string>{"RoundFailedState", "RoundFailedState"}));
    EXPECT_TRUE(run.GetTrace().Events("shot").empty());
    std::vector<std::string> taps;
    for (const auto& a : run.GetTrace().Events("autoplay"))
        taps.push_back(a["label"]);
    EXPECT_EQ(taps, (std::vector<std::string>{"TAP TO START", "RETRY", "TAP TO START"}));
}

// Each careless player taps where its rule puts the finger, never where the enemies are, and only
// as often as its rule allows; the game reads each tap as a shot at that angle.
TEST(AutoPlayerTests, CarelessPlayersShootByTheirRuleAlone) {
    struct Case {
        const char* Mode;
        float MinSpread;    ///< degrees between the widest shots either way, at least
        float MaxSpread;    ///< and at most
        double MinInterval; ///< seconds between two taps, at least
    };
    for (const Case& c : {Case{"straight", 0.0f, 0.5f, 0.4f}, Case{"random", 60.0f, 200.0f, 0.4f},
                          Case{"wiper", 100.0f, 200.0f, 0.4f}, Case{"slow", 60.0f, 200.0f, 0.24f}}) {
        SCOPED_TRACE(c.Mode);
        autoplay::AutoplayOptions options;
        options.Mode = c.Mode;
        options.Rounds = 1;
        GameRun run(options);
        ASSERT_TRUE(run.RunUntilDone(60 * 240));
        const auto shots = run.GetTrace().Events("shot");
        ASSERT_GE(shots.size(), 10u);
        float low = 1e9f, high = -1e9f;
        for (const auto& shot : shots) {
            low = std::min(low, shot["angle"].get<float>());
            high = std::max(high, shot["angle"].get<float>());
        }
        EXPECT_GE(high - low, c.MinSpread);
        EXPECT_LE(high - low, c.MaxSpread);
        // The straight player's shots all leave along the middle.
        if (c.MaxSpread < 1.0f) {
            EXPECT_NEAR(low, 0.0f, 0.5f);
        }
        double last = -1e9, closest = 1e9;
        int taps = 0;
        for (const auto& a : run.GetTrace().Events("autoplay")) {
            if (a["op"] != "aim") continue;
            EXPECT_EQ(a["via"], "careless");
            closest = std::min(closest, a["time"].get<double>() - last);
            last = a["time"].get<double>();
            ++taps;
        }
        EXPECT_GE(taps, static_cast<int>(shots.size()));
        EXPECT_GE(closest, c.MinInterval);
    }
}

} // namespace
