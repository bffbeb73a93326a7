// The road of a level through the real game: start-up scene, game scene, the first level, taps on
// the real screens' buttons, a round lost because nobody shoots, RETRY, and the same after the
// process is "killed" and started again over the same preferences store.
#include "core/EcsStartup.h"
#include "game/RegisterAllTypes.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiComponents.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "vibration/VibroSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Game {
public:
    Game() {
        support::HeadlessEngineSettings settings;
        settings.RegisterTypes = game::RegisterAllTypes;
        _engine = std::make_unique<support::HeadlessEngine>(settings);
        auto& engine = _engine->GetEngine();
        platform::ui::components::PresentationOptions options;
        options.Window = "360x640";
        platform::ui::components::AddPresentation(engine, options, false);
        engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
        platform::ui::components::ConnectWorldPointer(engine);
        engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
        engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>());
        _engine->Start(0);
    }

    void Step(int frames = 1) { _engine->Step(frames); }

    /// Presses and releases at the middle of the named on-screen button, in the next two frames.
    void Tap(const std::string& object) {
        platform::scene::GameObject* target = Find(object);
        ASSERT_NE(target, nullptr) << object;
        Step(); // a screen shown in this frame is laid out in the next
        const auto& rect = target->GetComponent<platform::ui::components::RectTransform>().GetScreenRect();
        const float x = rect.X + rect.Width / 2, y = rect.Y + rect.Height / 2;
        auto& engine = _engine->GetEngine();
        const auto frame = engine.GetClock().GetFrameCount() + 1;
        const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        std::string error;
        auto source = platform::input::ScriptedInputSource::Parse(
            std::to_string(frame) + "f press" + at + std::to_string(frame + 1) + "f release" + at, "tap",
            error);
        ASSERT_TRUE(source) << error;
        engine.GetSubsystem<platform::input::components::InputSystem>().SetSource(std::move(source));
        Step(3);
    }

    /// Steps until `done` or `frames` have run; true when `done`.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    /// An active object by name, anywhere (screens live under the game scene's UI root).
    platform::scene::GameObject* Find(const std::string& name) {
        auto find = [&](platform::scene::GameObject& o, auto& self) -> platform::scene::GameObject* {
            if (!o.IsActiveInHierarchy()) return nullptr;
            if (o.GetName() == name) return &o;
            for (platform::scene::Transform* c : o.GetTransform().GetChildren())
                if (auto* hit = self(c->GetGameObject(), self)) return hit;
            return nullptr;
        };
        for (platform::scene::Scene* s : _engine->GetScenes().GetLoadedScenes())
            for (platform::scene::GameObject* root : s->GetRootObjects())
                if (auto* hit = find(*root, find)) return hit;
        return nullptr;
    }

private:
    std::unique_ptr<support::HeadlessEngine> _engine;
};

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
    ASSERT_EQ(reports->Reports.size(), 3u); // started "1", lost "0", restarted "0"
    EXPECT_EQ(reports->Reports[0].Level, "1");
    EXPECT_EQ(reports->Reports[1].Completed, false);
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
