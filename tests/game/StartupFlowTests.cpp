// The application's start through the real scenes and assets: start-up scene, application
// container, the game scene's host and the game provider, as `bx` runs them.
#include "cameras/RegisterCamerasTypes.h"
#include "core/AppContainer.h"
#include "core/EcsStartup.h"
#include "core/RegisterCoreTypes.h"
#include "currency/RegisterCurrencyTypes.h"
#include "game/RegisterGameTypes.h"
#include "input/RegisterInputTypes.h"
#include "levels/RegisterLevelsTypes.h"
#include "platform/anim/Animator.h"
#include "platform/app/App.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "states/StateComponents.h"
#include "support/GameFixture.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"
#include "support/ScratchDir.h"
#include "support/TestFrame.h"
#include "support/TraceCapture.h"
#include "ui/RegisterUiTypes.h"
#include "utils/RegisterUtilsTypes.h"
#include "vibration/RegisterVibrationTypes.h"
#include "vibration/VibroSettings.h"

#include "frame/RegisterAllTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using game::RegisterAllTypes;

// One load from the trace: the scene's build index and the time of the load in seconds, which the
// timing test compares with the 0.89 s wait.
struct SceneLoad {
    int Index;
    double Time;
};

// Keeps the order of the trace and skips scene events with another op, so the size of the result
// counts loads alone and the indices read as the path through the scenes.
std::vector<SceneLoad> Loads(const support::TraceCapture& trace) {
    std::vector<SceneLoad> loads;
    for (const auto& e : trace.Events("scene"))
        if (e["op"] == "load") loads.push_back({e["index"].get<int>(), e["time"].get<double>()});
    return loads;
}

// The frame `bx` runs the scenes in: the game's levels need all of it.
void AddGameSubsystems(support::HeadlessEngine& engine) {
    support::AddGameFrame(engine.GetEngine());
}

// The host object, its component and its world can each be absent while scenes change, and each
// absence gives false instead of a null dereference. The states are looked for on one entity: it
// must carry both, and a second such entity gives false too.
bool HasEnteredFirstState(support::HeadlessEngine& engine) {
    platform::scene::GameObject* hostObject = engine.TryFind("EcsStartup");
    if (!hostObject) return false;
    auto* host = hostObject->TryGetComponent<core::EcsStartup>();
    ecs::World* world = host ? host->TryGetWorld() : nullptr;
    if (!world) return false;
    ecs::Filter<ecs::Inc<states::NextLevelState, states::GameState>> state;
    state.Bind(*world);
    return state.Count() == 1;
}

TEST(StartupFlowTests, StartupSceneLoadsTheGameSceneOnceAfter089Seconds) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    // The flag is static and outlives a test. Clearing it first means the later check for true can
    // pass only if the start itself set it.
    vibration::VibroSettings::VibroEnabled = false;
    support::HeadlessEngine engine{{.RegisterTypes = RegisterAllTypes}};
    AddGameSubsystems(engine);
    engine.Start(0);
    // 120 frames of 1/60 s are 2 s, more than twice the 0.89 s wait, so a repeated load would have
    // time to show up as a third entry.
    engine.Step(120);

    const auto loads = Loads(trace);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].Index, 0);
    EXPECT_EQ(loads[0].Time, 0.0);
    EXPECT_EQ(loads[1].Index, 1);
    // The start-up scene starts in the first frame (1/60 s); the load follows 0.89 s later, at the
    // end of the first frame that reaches it.
    const double started = 1.0 / 60.0;
    // The 1e-6 absorbs rounding in the summed frame times. At 60 frames a second, 0.89 s is 53.4
    // frames, so the load is due on the 54th, 0.9 s after the start and inside the one-frame
    // window.
    EXPECT_GE(loads[1].Time - started, 0.89 - 1e-6);
    EXPECT_LT(loads[1].Time - started, 0.89 + 1.0 / 60.0);

    core::AppContainer* app = core::AppContainer::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app->Component<vibration::VibroSettings>(), nullptr);
    EXPECT_TRUE(vibration::VibroSettings::VibroEnabled); // a new player: no key, so on
    EXPECT_EQ(engine.TryFind("AppStartup"), nullptr);    // gone with the start-up scene
    EXPECT_TRUE(HasEnteredFirstState(engine));
    EXPECT_TRUE(trace.Events("log").empty());
}

TEST(StartupFlowTests, GameSceneOpenedFirstGoesThroughTheStartupSceneOnce) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    support::HeadlessEngine engine{{.RegisterTypes = RegisterAllTypes}};
    AddGameSubsystems(engine);
    engine.Start(1);
    engine.Step(200);

    std::vector<int> order;
    for (const auto& l : Loads(trace))
        order.push_back(l.Index);
    // The game scene opens, gives way to the start-up scene and is loaded again. An endless
    // redirect would add further 0, 1 pairs within the 200 frames.
    EXPECT_EQ(order, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(engine.GetScenes().GetActiveScene().GetBuildIndex(), 1);
    EXPECT_NE(core::AppContainer::Instance(), nullptr);
    EXPECT_TRUE(HasEnteredFirstState(engine));
    const auto logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["level"], "warning");
    EXPECT_EQ(trace.Events("haptic").size(), 1u);
}

TEST(StartupFlowTests, TruncatedGameSceneIsOneClearErrorAndExitStatusTwo) {
    support::ScratchDir dir("bx-startup");
    // The test damages a scene file, so it works on a scratch copy and leaves the source tree's
    // assets as they were.
    const auto assets = dir / "assets";
    std::filesystem::copy(std::filesystem::path(BX_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    const auto game = assets / "scenes/Game.json";
    const auto size = std::filesystem::file_size(game);
    // Half the file ends before the JSON's closing bracket, so the parser meets the end of input
    // inside an open structure.
    std::filesystem::resize_file(game, size / 2);

    platform::app::AppOptions options;
    options.Headless = true;
    // A bound on the run: if the broken scene were accepted, the test would still end and fail on
    // the status.
    options.Frames = 120;
    options.Assets = assets.string();
    options.DataDir = (dir / "data").string();
    platform::app::AppHooks hooks;
    hooks.RegisterTypes = RegisterAllTypes;
    testing::internal::CaptureStderr();
    const int status = platform::app::RunApp(options, hooks);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("scenes/Game.json"), std::string::npos) << err;
    EXPECT_NE(err.find("line "), std::string::npos) << err;
    // One newline means one line of output; a second message, even a correct one, fails here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The tap-to-start screen fades in, and its button answers from the first frame after one that
// drew it at all, not once the fade ends: a player who taps the moment it appears starts the round.
TEST(StartupFlowTests, TapToStartTakesATapInTheFirstFrameItCanBeSeen) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    support::GameFixture game;
    platform::ui::components::Canvas* canvas = nullptr;
    // Climbs from the button, itself included, to the nearest canvas and leaves it in the captured
    // pointer for the checks below. The pointer is reset on each call, so one from an earlier
    // frame is not kept.
    auto drawn = [&] {
        platform::scene::GameObject* button = game.Find("TapToStartButton");
        canvas = nullptr;
        for (auto* t = button ? &button->GetTransform() : nullptr; t && !canvas; t = t->TryGetParent())
            canvas = t->GetGameObject().TryGetComponent<platform::ui::components::Canvas>();
        return canvas && canvas->IsActiveAndEnabled() && canvas->GetEffectiveAlpha() > 0.0f;
    };
    ASSERT_TRUE(game.StepUntil(drawn, 600));
    EXPECT_LT(canvas->GetEffectiveAlpha(), 1.0f) << "the screen is still fading in";
    // The empty check comes first because back() on an empty list is undefined.
    EXPECT_TRUE(trace.Events("state").empty() || trace.Events("state").back()["name"] != "GamePlayState");
    const auto shows = trace.Events("screen");
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back()["op"], "show");
    EXPECT_EQ(shows.back()["frame"], game.Frame()) << "drawn in the frame it is shown, not one later";

    // A window lays the screen out to draw it; headless, that waits for the next frame's input.
    game.GetEngine().GetSubsystem<platform::ui::components::UiSystem>().Layout();

    const auto& rect = game.Find("TapToStartButton")
                           ->GetComponent<platform::ui::components::RectTransform>()
                           .GetScreenRect();
    // The button's centre with its separators, shared by press and release. At frame 100 with the
    // centre at 540, 960 the script reads "101f press 540.000000 960.000000", then the same point
    // with "102f release".
    std::string at = " ";
    at += std::to_string(rect.X + rect.Width / 2);
    at += ' ';
    at += std::to_string(rect.Y + rect.Height / 2);
    at += '\n';
    std::string script = std::to_string(game.Frame() + 1);
    script += "f press";
    script += at;
    script += std::to_string(game.Frame() + 2);
    script += "f release";
    script += at;
    game.SetScript(script, "tap");
    // A single step reaches the press but not the release a frame later, so the state change below
    // is owed to the press alone.
    game.Step();
    const auto states = trace.Events("state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back()["name"], "GamePlayState") << "the press in the next frame starts the round";
}

} // namespace
