// The first-time hints through the real game: each shows once ever, one at a time, goes at a tap or
// by itself, and a store that remembers them shows none.
#include "game/ui/FirstTimeHints.h"
#include "platform/prefs/Prefs.h"
#include "support/GameFixture.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::FirstTimeHints;
using game::HintKind;

std::vector<std::string> HintEvents(const support::TraceCapture& trace) {
    std::vector<std::string> seen;
    for (const auto& e : trace.Events("hint"))
        seen.push_back(e["kind"].get<std::string>() + ":" + e["op"].get<std::string>());
    return seen;
}

void StartLevelOne(support::GameFixture& game) {
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 400));
    game.Step(30);
    game.Tap("TapToStartButton");
}

} // namespace

TEST(FirstTimeHintsTests, TheLineAndTheGateHintsShowOneAfterTheOtherAndATapSkipsEach) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    support::GameFixture game;
    StartLevelOne(game);
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("HintBanner") != nullptr; }, 30));
    EXPECT_EQ(game.TextOf("HintLabel"), "Enemies that cross the red line win the round");
    EXPECT_EQ(platform::prefs::Prefs::Get().GetInt(FirstTimeHints::StoreKey(HintKind::Line)), 1)
        << "remembered once on screen";
    EXPECT_EQ(platform::prefs::Prefs::Get().GetInt(FirstTimeHints::StoreKey(HintKind::Gate)), 0)
        << "the gate's waits its turn";

    game.Tap("HintLabel"); // a tap anywhere; it also aims, which the banner does not block
    ASSERT_TRUE(
        game.StepUntil([&] { return game.TextOf("HintLabel").find("gate") != std::string::npos; }, 5));
    // Left alone, it goes by itself after its seconds, and level 1 has nothing else new.
    game.Step(4 * 60 + 2);
    EXPECT_EQ(game.Find("HintBanner"), nullptr);
    EXPECT_EQ(HintEvents(trace),
              (std::vector<std::string>{"line:shown", "line:tapped", "gate:shown", "gate:timed_out"}));
}

TEST(FirstTimeHintsTests, HintsTheStoreRemembersAreNotShownAgain) {
    support::MemoryPrefs prefs;
    platform::prefs::Prefs::Get().SetInt(FirstTimeHints::StoreKey(HintKind::Line), 1);
    platform::prefs::Prefs::Get().SetInt(FirstTimeHints::StoreKey(HintKind::Gate), 1);
    ASSERT_TRUE(platform::prefs::Prefs::Get().Flush());
    prefs.Reopen();
    support::TraceCapture trace;
    support::GameFixture game;
    StartLevelOne(game);
    game.Step(120);
    EXPECT_EQ(game.Find("HintBanner"), nullptr);
    EXPECT_TRUE(HintEvents(trace).empty()) << HintEvents(trace)[0];
}
