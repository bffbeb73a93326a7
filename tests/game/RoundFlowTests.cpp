// The round flow through the real frame loop: the flow systems in their place in the game group,
// the level spawner, the screen switching and the wallets, driven by a scripted pointer on the
// screens' buttons. A small stand-in for the win and loss systems ends rounds where they would.
#include "core/EcsStartup.h"
#include "core/ISystemsProvider.h"
#include "frame/RegisterAllTypes.h"
#include "game/FlowSystems.h"
#include "game/components/FlowComponents.h"
#include "game/systems/GameInit.h"
#include "game/ui/Confetti.h"
#include "levels/LevelSignals.h"
#include "levels/ProgressionInfo.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/tween/TweenSystem.h"
#include "states/StateCleanupSystem.h"
#include "states/StateFactory.h"
#include "support/HostScene.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "ui/ScreenComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace states;

/// What the win and loss systems would do, asked for by the test: enters `count` states during
/// the run, at their place before the analytics dispatcher.
struct RoundEnd {
    enum class Kind { None, Win, Loss } What = Kind::None;
    int Count = 1;
};
// One request shared by the test and the system. The system is created inside the provider, where
// a test has no hand on it, so the request is passed through this static instead.
RoundEnd& PendingEnd() {
    static RoundEnd end;
    return end;
}

// Takes the place of the real win and loss rules: a test sets PendingEnd, and the next run of the
// group turns it into states.
class RoundEndSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world); }
    void Run() override {
        RoundEnd& end = PendingEnd();
        // With Kind::None the loop ends at once, so a frame without a request creates nothing. A
        // Count of 2 creates two states in the same run, as if two rules had fired together.
        for (int i = 0; i < end.Count && end.What != RoundEnd::Kind::None; ++i) {
            if (end.What == RoundEnd::Kind::Win) {
                // The confetti is asked for together with the win, on an entity of its own, so
                // that ConfettiSystem further down the group finds it in the same frame.
                _world->Get<game::CallConfetti>(_world->CreateEntity());
                StateFactory::CreateState<RoundCompletedState>(*_world);
            } else {
                StateFactory::CreateState<RoundFailedState>(*_world);
            }
        }
        // Cleared after each run, so a request is served once and does not leak into the next
        // frame or the next test.
        end = {};
    }

private:
    ecs::World* _world = nullptr;
};

/// The flow slice of the game group, in the game group's order.
class FlowSliceProvider final : public platform::scene::Component, public core::ISystemsProvider {
public:
    // The order matters. RoundEndSystem comes before the dispatcher and the enter systems, so a
    // round that ends is reported and handled in the same frame. StateCleanupSystem stands before
    // the enter systems, so they act once it has dealt with the states.
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems&) override {
        auto group = std::make_unique<ecs::Systems>(world, "BXGame");
        group->Add<game::GameInit>();
        group->Add<RoundEndSystem>();
        group->Add<game::TelvaneEventDispatcher>();
        group->Add<game::ConfettiSystem>();
        group->Add<game::LearningSystem>();
        group->Add<StateCleanupSystem>();
        group->Add<OnRestartRoundEnter>();
        group->Add<OnNextLevelEnter>();
        group->Add<OnGamePlayStateEnter>();
        group->Add<OnRoundCompletedEnter>();
        group->Add<OnRoundFailedEnter>();
        // StateEnter is removed in the end-of-frame group and not here, so every system of this
        // group has had its chance to see it.
        endFrame.OneFrame<StateEnter>();
        return group;
    }
};

// Anchors at both corners and no extra size stretch the element over its whole parent, so a tap in
// the middle of the display hits a screen's button.
std::string Rect() {
    return R"({"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]})";
}
// A full-screen screen whose one button carries `button` (a component object or "").
std::string Screen(const std::string& name, int id, const std::string& button, const std::string& extra = "",
                   const std::string& extensions = "[10]") {
    // The ids count within one screen's text: 1 is the root, 2 the button object, and 10 the
    // component passed as `button`, which the default `extensions` names. `extra` is put right
    // after the button object in the list of children, so it has to begin with a comma.
    return R"({"id": 1, "name": ")" + name + R"(", "components": [)" + Rect() +
           R"(, {"type": "Canvas", "SortOrder": 10}, {"type": "GraphicRaycaster"}, {"type": "ECSUIScreen", "ID": )" +
           std::to_string(id) + R"(, "Layer": 0, "_extensions": )" + extensions + R"(}], "children": [
        {"id": 2, "name": ")" +
           name + R"(Button", "components": [)" + Rect() +
           R"(, {"type": "Image", "RaycastTarget": true}, {"type": "Button"}, )" + button + R"(]})" + extra +
           "]}";
}

support::HostSceneSettings Settings() {
    support::HostSceneSettings s;
    s.Presentation = true;
    // The numbers in `_systemProviders` are the ids of the components next to it, and `_uiRoot`
    // points to the object with id 5. The currency provider is the one given as a file.
    s.Scene = R"({"objects": [
        {"id": 1, "name": "Host", "components": [
            {"type": "EcsStartup", "_systemProviders": [2, 3, 4, "config/CurrencyProvider.json"]},
            {"type": "FlowSliceProvider", "id": 2},
            {"type": "LevelSpawnerProvider", "id": 3, "_spawnerMode": 1, "_additiveSceneSpawnerConfig": "config/Scenes.json"},
            {"type": "UICoreSystemsProvider", "id": 4, "_uiRoot": 5, "_screens": "config/Screens.json"}]},
        {"id": 5, "name": "UI", "components": [)" +
              Rect() + R"(, {"type": "Canvas"}, {"type": "GraphicRaycaster"}]}]})";
    const std::string level = R"({"objects": [{"name": "Wall", "components": [{"type": "ViewElement"}]}]})";
    // The tests name the screens by their ID: 0 is tap to start, 1 play, 2 done and 3 failed. The
    // `_state` of a button picks the state it enters: 4 on the failed screen gives
    // RestartRoundState, and 0 on the done screen gives NextLevelState.
    s.Files = {
        {"build.json", R"({"scenes": [{"name": "Test", "path": "scenes/Test.json"},
            {"name": "LevelA", "path": "scenes/LevelA.json"}, {"name": "LevelB", "path": "scenes/LevelB.json"}]})"},
        {"scenes/LevelA.json", level},
        {"scenes/LevelB.json", level},
        {"config/Scenes.json",
         R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": ["LevelA", "LevelB"]})"},
        {"config/CurrencyProvider.json", R"({"type": "CurrencyProvider"})"},
        {"config/Screens.json", R"({"type": "ScreensCollection", "Layers": [{"LayerID": 0, "Screens": [
            {"ID": 0, "Screen": "screens/TTS.json"}, {"ID": 1, "Screen": "screens/Play.json"},
            {"ID": 2, "Screen": "screens/Done.json"}, {"ID": 3, "Screen": "screens/Failed.json"}]}]})"},
        {"screens/TTS.json", Screen("TTS", 0, R"({"type": "TTSButton", "id": 10})", R"(,
            {"id": 20, "name": "Hand", "transform": {"position": [10, 20, 0]}, "components": [
              {"type": "LearningViewSystem", "id": 21, "_transform": 20, "_hand": 20}]})",
                                    "[10, 21]")},
        {"screens/Play.json",
         Screen("Play", 1, R"({"type": "StateTransitionButton", "id": 10, "_state": 4})")},
        {"screens/Done.json", Screen("Done", 2, R"({"type": "StateTransitionButton", "id": 10, "_state": 0})",
                                     R"(, {"id": 30, "name": "Burst", "components": [
              {"type": "ParticleSystem", "id": 31, "PlayOnAwake": false, "Bursts": [{"Time": 0, "Count": 20}]},
              {"type": "Confetti", "id": 32, "ParticleSystem": 31}]})",
                                     "[10, 32]")},
        {"screens/Failed.json",
         Screen("Failed", 3, R"({"type": "StateTransitionButton", "id": 10, "_state": 4})")},
    };
    // The real game's types come first, then the provider defined in this test, whose type name
    // the scene above uses.
    s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        game::RegisterAllTypes(types);
        types.RegisterComponent<FlowSliceProvider>("FlowSliceProvider");
    };
    // The tweens take their time from the engine's clock, so they move with the frames the test
    // steps.
    s.AddSubsystems = [](platform::app::Engine& engine) {
        engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
    };
    return s;
}

/// A press and release at the middle of the 360x640 display, in the next frames.
void Tap(support::HostScene& host) {
    auto& engine = host.GetEngine();
    // The script is written in absolute frame numbers. After frame 100 the press falls in 101 and
    // the release in 102, and the three steps below run through 103, so one frame follows the
    // release.
    const auto frame = engine.GetClock().GetFrameCount() + 1;
    const std::string script =
        std::to_string(frame) + "f press 180 320\n" + std::to_string(frame + 1) + "f release 180 320\n";
    std::string error;
    auto source = platform::input::ScriptedInputSource::Parse(script, "tap", error);
    ASSERT_TRUE(source) << error;
    // Replaces the source before it, so an earlier script has no more say in the input.
    engine.GetSubsystem<platform::input::components::InputSystem>().SetSource(std::move(source));
    host.Step(3);
}

// Prefs and Trace are declared before Host, and members are destroyed in reverse order, so the
// engine goes down while the store and the capture still exist.
struct Flow {
    support::MemoryPrefs Prefs;
    support::TraceCapture Trace;
    // Points into the back end that Analytics owns; it is good only until the next SetBackEnd,
    // which is why Start renews it.
    platform::analytics::RecordingAnalytics* Reports = nullptr;
    std::unique_ptr<support::HostScene> Host;

    Flow() { Start(); }
    ~Flow() { platform::analytics::Analytics::Get().SetBackEnd(nullptr); }
    void Start() {
        // The back end is put in place before the host is made, so that reports from its very
        // first frames are recorded.
        auto backEnd = std::make_unique<platform::analytics::RecordingAnalytics>();
        Reports = backEnd.get();
        platform::analytics::Analytics::Get().SetBackEnd(std::move(backEnd));
        // The level number is static and would outlive a host. Setting it to 0 means that a level
        // other than the first after Restart can only have come from the store.
        levels::ProgressionInfo::CurrentLevel = 0;
        Host = std::make_unique<support::HostScene>(Settings());
    }
    /// As if the process were killed and started again over the same store.
    void Restart() {
        // The old host has to be gone before the store is reopened and a new one is built. Trace
        // is not cleared, so its events go on from the run before.
        Host.reset();
        Prefs.Reopen();
        Start();
    }
    /// The active screen of layer 0, or -100.
    int ActiveScreen() {
        int active = ui::NoScreen;
        ecs::World& world = Host->GetWorld();
        world.ForEachEntity([&](ecs::Entity e) {
            if (auto* s = world.TryGet<ui::UIScreen>(e); s && s->Active) active = s->ID;
        });
        return active;
    }
    std::vector<std::string> Events() {
        std::vector<std::string> road;
        for (const auto& e : Trace.Events("state"))
            road.push_back(e["name"]);
        return road;
    }
    void StepUntilScreen(int id) {
        // Waits for 90 frames at most. The ASSERT below leaves only this helper, so the calling
        // test runs on after a failure.
        for (int i = 0; i < 90 && ActiveScreen() != id; ++i)
            Host->Step();
        ASSERT_EQ(ActiveScreen(), id);
    }
};

TEST(RoundFlowTests, TheRoadOfALevelAdvancesTheLevelNumberOnlyByWinsAndSurvivesARestart) {
    Flow flow;
    flow.StepUntilScreen(0); // the first level arrived: tap to start
    Tap(*flow.Host);
    EXPECT_EQ(flow.ActiveScreen(), 1);

    // The request is set between frames and served by RoundEndSystem in the next step.
    PendingEnd() = {RoundEnd::Kind::Loss};
    flow.Host->Step(2);
    EXPECT_EQ(flow.ActiveScreen(), 3);
    EXPECT_EQ(levels::ProgressionInfo::CurrentLevel, 0);
    Tap(*flow.Host); // RETRY
    flow.StepUntilScreen(0);
    Tap(*flow.Host);
    PendingEnd() = {RoundEnd::Kind::Win};
    flow.Host->Step(2);
    EXPECT_EQ(flow.ActiveScreen(), 2);
    // The new number is on the disk as soon as the round is won, before NEXT is tapped, so a
    // player who quits on this screen keeps the win.
    EXPECT_EQ(flow.Prefs.Disk().at("rq_current_level"), 1);
    EXPECT_GT(flow.Host->Get<platform::render::components::ParticleSystem>("Burst").GetParticleCount(), 0);
    Tap(*flow.Host); // NEXT
    flow.StepUntilScreen(0);

    // After the loss RestartRoundState stands before NextLevelState, so a retry loads through the
    // same state as a new level. After the win NextLevelState follows directly.
    EXPECT_EQ(flow.Events(), (std::vector<std::string>{"NextLevelState", "GamePlayState", "RoundFailedState",
                                                       "RestartRoundState", "NextLevelState", "GamePlayState",
                                                       "RoundCompletedState", "NextLevelState"}));
    std::vector<std::pair<std::string, std::string>> reports;
    for (const auto& r : flow.Reports->Reports)
        reports.push_back({r.Name, r.Level});
    // Two level_finished reports stand between the first start and the second. Index 1 is
    // therefore the loss and index 4 the win, which the two checks of Completed below rely on.
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{{"level_started", "1"},
                                                                         {"level_finished", "0"},
                                                                         {"level_finished", "0"},
                                                                         {"level_started", "1"},
                                                                         {"level_finished", "0"}}));
    EXPECT_EQ(flow.Reports->Reports[1].Completed, false);
    EXPECT_EQ(flow.Reports->Reports[4].Completed, true);
    // The requested levels count from 0: the first load asks for 0, the retry for 0 again, and the
    // load after the win for 1.
    std::vector<int> requested;
    for (const auto& e : flow.Trace.Events("level"))
        if (e["op"] == "requested") requested.push_back(e["level"]);
    EXPECT_EQ(requested, (std::vector<int>{0, 0, 1}));

    flow.Restart();
    flow.StepUntilScreen(0);
    requested.clear();
    for (const auto& e : flow.Trace.Events("level"))
        if (e["op"] == "requested") requested.push_back(e["level"]);
    // The trace still holds the requests made before the restart, so only the last one says what
    // the new run loaded.
    EXPECT_EQ(requested.back(), 1);
}

TEST(RoundFlowTests, APressOnTapToStartStartsTheRoundInItsFrameWhileTheFingerIsStillDown) {
    Flow flow;
    flow.StepUntilScreen(0);
    auto& engine = flow.Host->GetEngine();
    const auto frame = engine.GetClock().GetFrameCount() + 1;
    std::string error;
    // A press with no release after it, so the finger stays down for the rest of the test.
    auto press = platform::input::ScriptedInputSource::Parse(std::to_string(frame) + "f press 180 320\n",
                                                             "hold", error);
    ASSERT_TRUE(press) << error;
    engine.GetSubsystem<platform::input::components::InputSystem>().SetSource(std::move(press));
    flow.Host->Step();
    EXPECT_EQ(flow.Host->Count<GamePlayState>(), 1u) << "the round starts at the press, not at a release";
    flow.Host->Step(30); // held on
    const auto road = flow.Events();
    // The whole trace is counted, so this covers the start itself and the 30 frames of holding: a
    // button that fired again while held would give more than one.
    EXPECT_EQ(std::count(road.begin(), road.end(), "GamePlayState"), 1) << "holding starts nothing more";
    EXPECT_EQ(flow.ActiveScreen(), 1);
}

TEST(RoundFlowTests, EntryEdgeCases) {
    Flow flow;
    flow.StepUntilScreen(0);
    ecs::World& world = flow.Host->GetWorld();

    // A level that arrives while playing shows no tap-to-start screen.
    Tap(*flow.Host);
    // The signal is made by hand, as if the level had arrived now, while GamePlayState is already
    // active.
    world.Get<levels::LevelSpawnedSignal>(world.CreateEntity());
    flow.Host->Step();
    EXPECT_EQ(flow.ActiveScreen(), 1);

    // Two losses in one frame: one screen request, one report.
    const std::size_t reportsBefore = flow.Reports->Reports.size();
    // Counts over the whole trace. This is the first loss of the test, so a single request gives
    // exactly 1.
    auto failedShows = [&] {
        std::size_t shows = 0;
        for (const auto& e : flow.Trace.Events("screen"))
            if (e["id"] == 3 && e["op"] == "show") ++shows;
        return shows;
    };
    PendingEnd() = {RoundEnd::Kind::Loss, 2};
    flow.Host->Step();
    EXPECT_EQ(failedShows(), 1u);
    EXPECT_EQ(flow.Reports->Reports.size(), reportsBefore + 1);

    // A restart in the middle of play requests the same level, in the same frame.
    flow.StepUntilScreen(3);
    Tap(*flow.Host);
    flow.StepUntilScreen(0);
    Tap(*flow.Host);
    // The state is created between frames, without a button, so the step below is the first in
    // which the systems can see it.
    StateFactory::CreateState<RestartRoundState>(world);
    flow.Host->Step();
    ecs::Filter<ecs::Inc<GameState>> states;
    states.Bind(world);
    // One state entity is left after the frame: the play state and the restart have given way to
    // NextLevelState.
    ASSERT_EQ(states.Count(), 1u);
    EXPECT_TRUE(world.Has<NextLevelState>(states.GetEntity(0)));
    // The latest level event must itself be the request, so this is called right after the frame
    // that made it, before the arriving level adds events of its own.
    auto lastRequest = [&] {
        const auto levels = flow.Trace.Events("level");
        EXPECT_EQ(levels.back()["op"], "requested");
        return levels.back()["level"].get<int>();
    };
    EXPECT_EQ(lastRequest(), 0);

    // A win, then a restart (from any screen that offers one), loads the next level.
    flow.StepUntilScreen(0);
    Tap(*flow.Host);
    PendingEnd() = {RoundEnd::Kind::Win};
    flow.Host->Step();
    // The win has already raised the number from 0 to 1, so even a restart now asks for level 1
    // and does not replay the level just won.
    StateFactory::CreateState<RestartRoundState>(world);
    flow.Host->Step();
    EXPECT_EQ(lastRequest(), 1);
}

TEST(RoundFlowTests, TheHandSwaysFromWhereItStoodAndConfettiWaitsForItsScreen) {
    Flow flow;
    flow.StepUntilScreen(0);
    auto& hand = flow.Host->Find("Hand").GetTransform();
    // Read as soon as the screen is active, when the hand has hardly left its place; the tolerance
    // of 3 below takes up the rest.
    const float center = hand.GetPosition().x;
    ecs::World& world = flow.Host->GetWorld();

    // Confetti asked for before the screen that has it exists plays once that screen is made.
    world.Get<game::CallConfetti>(world.CreateEntity());
    flow.Host->Step();
    // No Confetti exists yet, so the request is kept and not dropped at the end of the frame.
    EXPECT_EQ(flow.Host->Count<game::CallConfetti>(), 1u);

    flow.Host->Step(120); // 2 s: the first leg ends at the right end
    // The hand swings 75 to each side of where it stood. The first leg covers half the width, and
    // each later one the full 150 in the same two seconds.
    EXPECT_NEAR(hand.GetPosition().x, center + 75.0f, 3.0f);
    flow.Host->Step(120); // then the whole width
    EXPECT_NEAR(hand.GetPosition().x, center - 75.0f, 3.0f);
    flow.Host->Step(120);
    EXPECT_NEAR(hand.GetPosition().x, center + 75.0f, 3.0f);

    // Layer 0, screen 2: the done screen, which carries the Confetti and its particle system.
    world.Set(world.CreateEntity(), ui::ShowScreenTag{0, 2});
    flow.Host->Step(3); // the screen is made after the game group's run; it plays in the next
    // The waiting request is used up when the confetti plays, so it cannot play a second time.
    EXPECT_EQ(flow.Host->Count<game::CallConfetti>(), 0u);
    EXPECT_GT(flow.Host->Get<platform::render::components::ParticleSystem>("Burst").GetParticleCount(), 0);
}

} // namespace
