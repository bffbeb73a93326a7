// The pause through the real game: what stops, what goes on, how it starts and ends, and that a
// paused and resumed run plays exactly the run that was never paused.
#include "levels/ProgressionInfo.h"
#include "pausing/PauseController.h"
#include "pausing/PauseGame.h"
#include "platform/prefs/Prefs.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using pausing_tests::PauseGame;

// 360x640: the tap-to-start button's middle, and a spot on the field for shots.
constexpr const char* StartTap = "press 180 115";
constexpr const char* StartRelease = "release 180 115";

std::vector<std::pair<std::string, std::string>> Pauses(const support::TraceCapture& trace) {
    std::vector<std::pair<std::string, std::string>> pauses;
    for (const auto& e : trace.Events("pause"))
        pauses.emplace_back(e["op"], e["why"]);
    return pauses;
}

/// Starts play: steps until the tap-to-start button is up, then taps it.
void StartPlaying(PauseGame& game) {
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 400));
    game.Step(2); // laid out
    game.Input({StartTap, StartRelease});
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("PauseButton") != nullptr; }, 60));
    game.Step(30); // the play screen has slid in, the pause screen exists
}

} // namespace

// Game frames: a run paused for 47 frames (odd, so frame parity moves) and resumed hashes like the
// same run never paused, shots before and after the pause included; nothing moves while paused,
// not even for a drag on the field.
TEST(PauseTests, PausedAndResumedRunHashesLikeTheRunNeverPaused) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    constexpr int PauseAt = 330, Paused = 47, Frames = 760;
    // A tap on TAP TO START, then shots straight and to both sides, every 60 frames.
    std::vector<std::pair<int, std::string>> lines = {{150, StartTap}, {151, StartRelease}};
    for (int f = 200, i = 0; f < Frames - 60; f += 60, ++i) {
        const int x = 180 + (i % 3 - 1) * 40;
        lines.push_back({f, "press 180 200"});
        lines.push_back({f + 2, "move " + std::to_string(x) + " 200"});
        lines.push_back({f + 4, "release " + std::to_string(x) + " 200"});
    }
    auto script = [&](bool pause) {
        std::string text;
        bool paused = false;
        for (const auto& [frame, line] : lines) {
            if (pause && !paused && frame >= PauseAt) {
                paused = true;
                // A drag and release on the field while paused fires nothing.
                text += std::to_string(PauseAt) + "f focus lost\n";
                text += std::to_string(PauseAt + 10) + "f press 180 200\n";
                text += std::to_string(PauseAt + 14) + "f move 140 200\n";
                text += std::to_string(PauseAt + 18) + "f release 140 200\n";
                text += std::to_string(PauseAt + Paused) + "f key Escape\n";
            }
            const int at = pause && frame >= PauseAt ? frame + Paused : frame;
            text += std::to_string(at) + "f " + line + "\n";
        }
        return text;
    };

    std::uint64_t plain = 0;
    {
        PauseGame game(script(false));
        game.Step(Frames);
        plain = game.GetEngine().ComputeHash();
    }
    ASSERT_TRUE(Pauses(trace).empty());
    const std::size_t shotsUnpaused = trace.Events("shot").size();
    const std::size_t killsUnpaused = trace.Events("enemy").size();
    ASSERT_GT(shotsUnpaused, 4u) << "the script must shoot before and after the pause";
    {
        PauseGame game(script(true));
        game.Step(PauseAt + 1);
        ASSERT_TRUE(game.GetPause().IsPaused());
        const auto& clock = game.GetEngine().GetClock();
        const float time = clock.GetTime();
        const float unscaled = clock.GetUnscaledTime();
        const std::uint64_t early = game.GetEngine().ComputeHash();
        game.Step(Paused - 2);
        EXPECT_EQ(clock.GetTime(), time) << "game time stands still";
        EXPECT_GT(clock.GetUnscaledTime(), unscaled) << "real time goes on";
        EXPECT_EQ(game.GetEngine().ComputeHash(), early) << "nothing moves while paused";
        game.Step(Frames + Paused - PauseAt - 1 - (Paused - 2));
        EXPECT_FALSE(game.GetPause().IsPaused());
        EXPECT_EQ(game.GetEngine().ComputeHash(), plain);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {{"on", "focus"}, {"off", "key"}};
    EXPECT_EQ(Pauses(trace), expected);
    EXPECT_EQ(trace.Events("shot").size(), 2 * shotsUnpaused);
    EXPECT_EQ(trace.Events("enemy").size(), 2 * killsUnpaused);
}

// Escape and the phone's back key open the pause screen in play and close it again; outside play
// they do nothing. While paused, the screen fades in on real time.
TEST(PauseTests, BackKeysOpenAndCloseThePauseScreen) {
    for (const char* key : {"Escape", "AC Back"}) {
        SCOPED_TRACE(key);
        support::MemoryPrefs prefs;
        support::TraceCapture trace;
        PauseGame game;
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 400));
        const std::string press = std::string("key ") + key;
        game.Input({press.c_str()});
        EXPECT_FALSE(game.GetPause().IsPaused()) << "no round in play yet";
        StartPlaying(game);
        game.Input({press.c_str()});
        ASSERT_TRUE(game.GetPause().IsPaused());
        const float time = game.GetEngine().GetClock().GetTime();
        game.Step(30);
        platform::scene::GameObject* screen = game.Find("PauseScreen(Clone)");
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->GetComponent<platform::ui::components::Canvas>().Alpha, 1.0f);
        EXPECT_NE(game.Find("ResumeButton"), nullptr);
        EXPECT_EQ(game.GetEngine().GetClock().GetTime(), time);
        game.Input({press.c_str()});
        EXPECT_FALSE(game.GetPause().IsPaused());
        EXPECT_GT(game.GetEngine().GetClock().GetTime(), time);
        game.Step(30);
        EXPECT_EQ(game.Find("PauseScreen(Clone)"), nullptr) << "hidden after its fade";
        const std::vector<std::pair<std::string, std::string>> expected = {{"on", "key"}, {"off", "key"}};
        EXPECT_EQ(Pauses(trace), expected);
    }
}

// Losing the focus and going to the background flush the store at once, in play or not, and pause
// a round in play; nothing set before survives only in memory.
TEST(PauseTests, FocusLossAndBackgroundPauseAndFlush) {
    const struct {
        const char* Line;
        const char* Why;
    } cases[] = {{"focus lost", "focus"}, {"background", "background"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        support::MemoryPrefs prefs;
        support::TraceCapture trace;
        PauseGame game;
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 400));
        platform::prefs::Prefs::Get().SetInt("probe", 1);
        game.Input({c.Line});
        EXPECT_EQ(prefs.Disk()["probe"], 1) << "flushed outside play";
        EXPECT_FALSE(game.GetPause().IsPaused());
        StartPlaying(game);
        platform::prefs::Prefs::Get().SetInt("probe", 2);
        game.Input({c.Line});
        EXPECT_TRUE(game.GetPause().IsPaused());
        EXPECT_EQ(prefs.Disk()["probe"], 2) << "flushed in play";
        // A second loss while paused changes nothing; Escape resumes.
        game.Input({c.Line, "key Escape"});
        EXPECT_FALSE(game.GetPause().IsPaused());
        const std::vector<std::pair<std::string, std::string>> expected = {{"on", c.Why}, {"off", "key"}};
        EXPECT_EQ(Pauses(trace), expected);
    }
}

// The buttons: the play screen's pause button, the sound and vibration toggles, then RESUME; the pause button
// again, then RESTART LEVEL (the same level again through the restart state); then QUIT. A hiding pause
// screen takes no more taps from its first step on.
TEST(PauseTests, PauseScreenButtons) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    PauseGame game;
    StartPlaying(game);
    game.Tap("PauseButton");
    EXPECT_FALSE(game.GetPause().IsPaused()) << "a click pauses from the next frame on";
    game.Step();
    ASSERT_TRUE(game.GetPause().IsPaused());
    game.Step(20);
    // The settings' toggles work on the pause screen.
    game.Tap("SoundToggle");
    game.Tap("VibroToggle");
    EXPECT_EQ(platform::prefs::Prefs::Get().GetInt("sound_enabled", 1), 0);
    EXPECT_EQ(platform::prefs::Prefs::Get().GetInt("vibro_enabled", 1), 0);
    EXPECT_TRUE(game.GetPause().IsPaused());
    game.Tap("ResumeButton");
    game.Step();
    EXPECT_FALSE(game.GetPause().IsPaused());
    platform::scene::GameObject* screen = game.Find("PauseScreen(Clone)");
    ASSERT_NE(screen, nullptr) << "still fading out";
    EXPECT_FALSE(screen->GetComponent<platform::ui::components::GraphicRaycaster>().IsEnabled());
    game.Step(30);

    game.Tap("PauseButton");
    game.Step(20);
    const std::size_t states = trace.Events("state").size();
    game.Tap("RestartButton");
    game.Step();
    EXPECT_FALSE(game.GetPause().IsPaused());
    const auto entered = trace.Events("state");
    ASSERT_GE(entered.size(), states + 2);
    EXPECT_EQ(entered[states]["name"], "RestartRoundState");
    EXPECT_EQ(entered[states + 1]["name"], "NextLevelState");
    EXPECT_EQ(levels::ProgressionInfo::CurrentLevel, 0);
    StartPlaying(game);

    game.Tap("PauseButton");
    game.Step(20);
    EXPECT_FALSE(game.GetEngine().IsQuitRequested());
    game.Tap("QuitButton");
    EXPECT_TRUE(game.GetEngine().IsQuitRequested());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"on", "button"}, {"off", "button"}, {"on", "button"}, {"off", "button"}, {"on", "button"}};
    EXPECT_EQ(Pauses(trace), expected);
}
