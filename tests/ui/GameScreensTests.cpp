// The game's own screens through the real scenes, assets and frame loop, driven by the scripted
// pointer: the game scene comes up on the tap-to-start screen, its button asks for the play
// screen, and the result screens' buttons enter the next-level and restart states.

#include "cameras/RegisterCamerasTypes.h"
#include "core/EcsStartup.h"
#include "core/RegisterCoreTypes.h"
#include "currency/RegisterCurrencyTypes.h"
#include "game/RegisterGameTypes.h"
#include "input/RegisterInputTypes.h"
#include "levels/RegisterLevelsTypes.h"
#include "platform/anim/Animator.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "states/StateComponents.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"
#include "support/ScratchDir.h"
#include "support/TestFrame.h"
#include "support/TraceCapture.h"
#include "ui/RegisterUiTypes.h"
#include "ui/ScreenComponents.h"
#include "utils/RegisterUtilsTypes.h"
#include "vibration/RegisterVibrationTypes.h"

#include "frame/RegisterAllTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using game::RegisterAllTypes;

class GameScreensTest : public ::testing::Test {
protected:
    // Starts `engine` at the start-up scene with the pointer script and steps until the game
    // scene's host runs (the start-up scene hands over after 0.89 s); its world, or nullptr.
    ecs::World* StartGame(support::HeadlessEngine& engine, const std::string& script) {
        const auto path = _dir / ("input" + std::to_string(_scripts++) + ".txt");
        std::ofstream(path) << script;
        // The frame `bx` runs: the level the game scene loads needs bodies, tweens and agents.
        support::GameFrameOptions options;
        options.Window = "1080x1920";
        options.InputScript = path.string();
        support::AddGameFrame(engine.GetEngine(), options);
        engine.Start(0);
        for (int i = 0; i < 120; ++i) {
            engine.Step();
            platform::scene::GameObject* host = engine.TryFind("EcsStartup");
            auto* startup = host ? host->TryGetComponent<core::EcsStartup>() : nullptr;
            if (ecs::World* world = startup ? startup->TryGetWorld() : nullptr) return world;
        }
        return nullptr;
    }
    // Steps until the tap-to-start screen has been shown (it comes once the first level is in).
    bool StepUntilTapToStart(support::HeadlessEngine& engine) {
        for (int i = 0; i < 120; ++i) {
            const auto events = ScreenEvents();
            if (!events.empty() && events.back() == "show 0") return true;
            engine.Step();
        }
        return false;
    }
    std::vector<std::string> StatesEntered() const {
        std::vector<std::string> out;
        for (const auto& e : trace.Events("state"))
            out.push_back(e["name"].get<std::string>());
        return out;
    }
    std::vector<std::string> ScreenEvents() const {
        std::vector<std::string> out;
        // The main layer's: the pause screen, on the layer above, is made (and hidden at once) with
        // the play screen.
        for (const auto& e : trace.Events("screen"))
            if (e["op"] != "shown" && e["layer"] == 0) // a show chain done, not a request served
                out.push_back(e["op"].get<std::string>() + " " + std::to_string(e["id"].get<int>()));
        return out;
    }
    template <class State>
    static ecs::Entity FindState(ecs::World& w) {
        ecs::Entity found;
        w.ForEachEntity([&](ecs::Entity e) {
            if (w.Has<State>(e) && w.Has<states::GameState>(e)) found = e;
        });
        return found;
    }

    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    support::ScratchDir _dir{"bx-game-screens"};
    int _scripts = 0;
};

// Display pixels, origin bottom-left: the tap-to-start button sits at 18 % of the height, the
// result buttons at 22 % of the centred 820-unit card.
constexpr const char* TapToStart = "540 345";
constexpr const char* ResultButton = "540 730";

TEST_F(GameScreensTest, TapToStartComesUpAndItsButtonAsksForThePlayScreen) {
    support::HeadlessEngine engine{{.RegisterTypes = RegisterAllTypes}};
    ASSERT_NE(
        StartGame(engine, std::string("100f press ") + TapToStart + "\n101f release " + TapToStart + "\n"),
        nullptr);
    ASSERT_TRUE(StepUntilTapToStart(engine));
    EXPECT_EQ(ScreenEvents(), std::vector<std::string>({"show 0"}));
    ASSERT_LT(engine.GetEngine().GetClock().GetFrameCount(), 100u) << "the screen must be up before the tap";
    engine.Step(60);
    EXPECT_EQ(ScreenEvents(), std::vector<std::string>({"show 0", "hide 0", "show 1"}));
}

TEST_F(GameScreensTest, ResultButtonsEnterTheirStates) {
    struct Case {
        int Screen;
        bool Restart;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.Screen);
        support::HeadlessEngine engine{{.RegisterTypes = RegisterAllTypes}};
        ecs::World* world = StartGame(engine, std::string("110f press ") + ResultButton + "\n111f release " +
                                                  ResultButton + "\n");
        ASSERT_NE(world, nullptr);
        ASSERT_TRUE(StepUntilTapToStart(engine));
        world->Set(world->CreateEntity(), ui::ShowScreenTag{0, c.Screen});
        const ecs::Entity before = FindState<states::NextLevelState>(*world);
        ASSERT_TRUE(before.IsAlive());
        ASSERT_LT(engine.GetEngine().GetClock().GetFrameCount(), 90u) << "the card must be up before the tap";
        engine.Step(115 - static_cast<int>(engine.GetEngine().GetClock().GetFrameCount()));
        // Both buttons end in a fresh next-level state; RETRY passes through the restart state,
        // which hands over within its frame.
        EXPECT_TRUE(FindState<states::NextLevelState>(*world).IsAlive());
        EXPECT_FALSE(before.IsAlive());
        const auto entered = StatesEntered();
        const bool restarted =
            std::find(entered.begin(), entered.end(), "RestartRoundState") != entered.end();
        EXPECT_EQ(restarted, c.Restart);
    }
}

TEST_F(GameScreensTest, AShownScreenListsItsButtonsWhereATapFindsThem) {
    support::HeadlessEngine engine{{.RegisterTypes = RegisterAllTypes}};
    ecs::World* world = StartGame(engine, "");
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(StepUntilTapToStart(engine));
    auto shown = [&](int id) {
        for (const auto& e : trace.Events("screen"))
            if (e["op"] == "shown" && e["id"] == id) return e;
        return nlohmann::json();
    };
    auto stepUntilShown = [&](int id) {
        for (int i = 0; i < 90 && shown(id).is_null(); ++i)
            engine.Step();
        return shown(id);
    };
    // Where the layout puts a button once the screen has settled, in display pixels.
    auto settled = [&](const std::string& name) {
        engine.Step();
        platform::scene::GameObject* found = nullptr;
        auto find = [&](platform::scene::GameObject& o, auto& self) -> void {
            if (o.GetName() == name && o.IsActiveInHierarchy()) found = &o;
            for (platform::scene::Transform* c : o.GetTransform().GetChildren())
                self(c->GetGameObject(), self);
        };
        for (platform::scene::Scene* scene : engine.GetScenes().GetLoadedScenes())
            for (platform::scene::GameObject* root : scene->GetRootObjects())
                find(*root, find);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->GetComponent<platform::ui::components::RectTransform>()
                           .GetScreenRect()
                           .GetCenter()
                     : glm::vec2(-1.0f);
    };
    auto expectAt = [](const nlohmann::json& button, glm::vec2 centre) {
        EXPECT_NEAR(button["x"].get<double>(), centre.x, 1.0) << button.dump();
        EXPECT_NEAR(button["y"].get<double>(), centre.y, 1.0) << button.dump();
    };

    const auto start = stepUntilShown(0);
    ASSERT_FALSE(start.is_null()) << "the tap-to-start screen never finished showing";
    ASSERT_EQ(start["buttons"].size(), 4u) << start.dump();
    EXPECT_EQ(start["buttons"][0]["name"], "TapToStartButton");
    EXPECT_EQ(start["buttons"][0]["text"], "TAP TO START");
    EXPECT_EQ(start["buttons"][1]["name"], "VibroToggle");
    EXPECT_EQ(start["buttons"][2]["name"], "SoundToggle");
    EXPECT_EQ(start["buttons"][3]["name"], "ShopButton");
    EXPECT_EQ(start["buttons"][3]["text"], "SHOP");
    for (const auto& button : start["buttons"])
        expectAt(button, settled(button["name"]));

    // The round-completed card slides in: its button is listed where the slide left it, and a tap
    // there is taken.
    world->Set(world->CreateEntity(), ui::ShowScreenTag{0, 2});
    const auto completed = stepUntilShown(2);
    ASSERT_FALSE(completed.is_null()) << "the round-completed screen never finished showing";
    ASSERT_EQ(completed["buttons"].size(), 1u) << completed.dump();
    EXPECT_EQ(completed["buttons"][0]["name"], "NextButton");
    EXPECT_EQ(completed["buttons"][0]["text"], "NEXT");
    expectAt(completed["buttons"][0], settled("NextButton"));
    const ecs::Entity before = FindState<states::NextLevelState>(*world);
    const auto frame = engine.GetEngine().GetClock().GetFrameCount();
    const std::string at =
        " " + completed["buttons"][0]["x"].dump() + " " + completed["buttons"][0]["y"].dump() + "\n";
    std::string error;
    auto source = platform::input::ScriptedInputSource::Parse(
        std::to_string(frame) + "f press" + at + std::to_string(frame + 1) + "f release" + at, "tap", error);
    ASSERT_TRUE(source) << error;
    engine.GetEngine().GetSubsystem<platform::input::components::InputSystem>().SetSource(std::move(source));
    engine.Step(3);
    EXPECT_FALSE(before.IsAlive()) << "the tap at the listed centre missed NEXT";
    EXPECT_TRUE(FindState<states::NextLevelState>(*world).IsAlive());
}

} // namespace
