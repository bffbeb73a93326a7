// Fading screens through the real frame loop and the screen switching system: the next screen
// fades in while the previous one fades out, so some screen is drawn in every frame; a fade cut
// short is taken up from where it stopped; fades run in real time.

#include "platform/scene/SceneManager.h"
#include "ui/ECSUIScreen.h"
#include "ui/FadeScreenSwitch.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::scene::GameObject;
using platform::ui::components::Canvas;
using platform::ui::components::GraphicRaycaster;

// A full-screen screen with its own canvas, shown by [active, canvas, fade] and hidden by
// [fade, canvas, active], the way the game's screens are chained.
std::string FadingScreen(const std::string& name, float seconds) {
    // std::to_string writes a float in fixed notation, so 0.25 becomes 0.250000, which can be
    // pasted into the JSON as a number.
    const std::string t = std::to_string(seconds);
    return R"({ "id": 1, "name": ")" + name + R"(", "components": [
        { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1] },
        { "type": "Canvas", "id": 2, "SortOrder": 10 }, { "type": "GraphicRaycaster", "id": 3 },
        { "type": "ActiveSwitcher", "id": 20, "_screen": 1 },
        { "type": "CanvasSwitcher", "id": 21, "_canvas": 2, "_raycaster": 3 },
        { "type": "FadeScreenSwitch", "id": 22, "_canvas": 2, "_raycaster": 3, "_transitionTime": )" +
           t + R"( },
        { "type": "ECSUIScreen", "_showSwitchersChain": [20, 21, 22], "_hideSwitchersChain": [22, 21, 20] } ],
      "children": [ { "name": "Panel", "components": [
        { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1] },
        { "type": "Image", "Color": [0.1, 0.1, 0.3, 1] } ] } ] })";
}

// Each test gets a fresh scene built from JSON written in SetUp. Request only queues a switch;
// Step then lets the frame loop carry it out, and Drawn and Tappable read the result from the
// scene objects. With 0.25 s fades at 60 frames a second, a full fade takes 15 steps and moves the
// alpha by 1/15 a step.
class FadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _assets.WriteBuildList({{"Test", "scenes/Test.json"}});
        // The ids tie the scene together: _uiRoot 1 is the object the screens are placed under,
        // and _providers [11] is how Host reaches the screens provider.
        _assets.Write("scenes/Test.json", R"({ "objects": [
            { "id": 1, "name": "UIRoot", "components": [
                { "type": "Canvas" }, { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1] } ] },
            { "id": 2, "name": "Host", "components": [
                { "type": "UICoreSystemsProvider", "id": 11, "_uiRoot": 1, "_screens": "screens/Screens.json" },
                { "type": "TestHost", "_providers": [11] } ] } ] })");
        _assets.Write("screens/A.json", FadingScreen("A", 0.25f));
        _assets.Write("screens/B.json", FadingScreen("B", 0.25f));
        // A HUD that fades and slides its panel in at the same time: the fade does not hold the chain.
        _assets.Write("screens/C.json", R"({ "id": 1, "name": "C", "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1] },
            { "type": "Canvas", "id": 2 },
            { "type": "ActiveSwitcher", "id": 20, "_screen": 1 },
            { "type": "FadeScreenSwitch", "id": 22, "_canvas": 2, "_transitionTime": 0.25, "_holdChain": false },
            { "type": "MoveScreenSwitch", "id": 23, "_hidepoint": 41, "_showPoint": 42, "_screenTransform": 10,
              "_transitionTime": 0.25 },
            { "type": "ECSUIScreen", "_showSwitchersChain": [20, 22, 23], "_hideSwitchersChain": [22, 20] } ],
          "children": [
            { "id": 10, "name": "Panel", "components": [
                { "type": "RectTransform", "AnchorMin": [0, 0.9], "AnchorMax": [1, 1] },
                { "type": "Image", "Color": [0.1, 0.1, 0.3, 1] } ] },
            { "id": 41, "name": "Hidden", "transform": { "position": [0, 300, 0] } },
            { "id": 42, "name": "Shown" } ] })");
        // Layer 0 and these three ids are what Request puts in its tag, so a new test screen has
        // to be listed here as well.
        _assets.Write("screens/Screens.json", R"({ "type": "ScreensCollection", "Layers": [
            { "LayerID": 0, "Screens": [ { "ID": 0, "Screen": "screens/A.json" },
                                         { "ID": 1, "Screen": "screens/B.json" },
                                         { "ID": 2, "Screen": "screens/C.json" } ] } ] })");
        // The asset files must already be written at this point, because the engine reads its
        // scene and screens from this folder.
        support::HeadlessEngineSettings settings;
        settings.Assets = _assets.GetRoot();
        settings.RegisterTypes = uitest::RegisterTestTypes;
        _engine = std::make_unique<support::HeadlessEngine>(settings);
        platform::ui::components::PresentationOptions options;
        options.Window = "1080x1920";
        platform::ui::components::AddPresentation(_engine->GetEngine(), options, false);
        _engine->Start(0);
        // One frame runs before any test body, because Request dereferences Host's World without a
        // check.
        _engine->Step();
    }

    // Adds a new entity carrying the tag on layer 0; nothing on screen changes until the next
    // Step. The tests pass -100, an id no listed screen has, to hide the current screen without
    // showing another.
    void Request(int id) {
        ecs::World& w = *_engine->TryFind("Host")->GetComponent<uitest::TestHost>().World;
        w.Set(w.CreateEntity(), ui::ShowScreenTag{0, id});
    }
    // Looks only at direct children of UIRoot and matches by prefix, so an instance name with a
    // suffix still matches. Returns nullptr while no such screen has been created.
    GameObject* Screen(std::string_view name) {
        for (auto* child : _engine->TryFind("UIRoot")->GetTransform().GetChildren())
            if (child->GetGameObject().GetName().starts_with(name)) return &child->GetGameObject();
        return nullptr;
    }
    // How opaque the screen is drawn now: 0 when it is not drawn at all.
    float Drawn(std::string_view name) {
        GameObject* o = Screen(name);
        if (!o || !o->IsActiveInHierarchy()) return 0.0f;
        const auto& canvas = o->GetComponent<Canvas>();
        return canvas.IsActiveAndEnabled() ? canvas.GetEffectiveAlpha() : 0.0f;
    }
    // Only for A and B: the JSON of C has no GraphicRaycaster, and GetComponent is used here
    // without a check.
    bool Tappable(std::string_view name) {
        GameObject* o = Screen(name);
        return o && o->IsActiveInHierarchy() && o->GetComponent<GraphicRaycaster>().IsActiveAndEnabled();
    }

    // Declared before the engine so that it is destroyed after it: the asset files outlast the
    // engine that reads them.
    support::TempAssets _assets;
    std::unique_ptr<support::HeadlessEngine> _engine;
};

TEST_F(FadeTest, TheNextScreenFadesInWhileThePreviousFadesOutWithNoEmptyFrame) {
    Request(0);
    _engine->Step();
    // One step in, the alpha should be 1/15, about 0.07.
    EXPECT_LT(Drawn("A"), 0.1f) << "a new screen starts faded out, not popped in";
    _engine->Step(20);
    ASSERT_FLOAT_EQ(Drawn("A"), 1.0f);

    Request(1);
    int frames = 0;
    // Runs until both ends are reached, B opaque and A deactivated; the cap of 40 makes a stuck
    // switch fail instead of looping forever.
    for (; frames < 40 && (Drawn("B") < 1.0f || Screen("A")->IsActiveSelf()); ++frames) {
        _engine->Step();
        const float a = Drawn("A"), b = Drawn("B");
        // Near the crossing the two alphas are about 7/15 and 8/15, so the larger stays above 0.5
        // and 0.45 leaves a margin.
        EXPECT_GT(std::max(a, b), 0.45f) << "frame " << frames << ": no screen drawn";
        EXPECT_NEAR(a + b, 1.0f, 0.02f) << "frame " << frames << ": the fades are out of step";
        EXPECT_FALSE(Tappable("A")) << "a screen on its way out takes no taps";
        // The count starts at zero, so frame 7 is read after the eighth step.
        if (frames == 7) {
            EXPECT_NEAR(b, 8.0f / 15.0f, 0.02f)
                << "a quarter second at 60 frames a second, the first frame one in";
        }
    }
    EXPECT_NEAR(frames, 15, 1);
    EXPECT_FALSE(Screen("A")->IsActiveSelf()) << "the hide chain ends by deactivating the screen";
    EXPECT_FLOAT_EQ(Drawn("B"), 1.0f);
    EXPECT_TRUE(Tappable("B"));
}

TEST_F(FadeTest, AFadeCutShortIsTakenUpFromWhereItStopped) {
    Request(0);
    _engine->Step(6); // about a third in
    const float partway = Drawn("A");
    // The hide below runs three steps and takes off at most 3/15 = 0.2, so starting above 0.2
    // keeps the screen partly visible for the second show.
    ASSERT_GT(partway, 0.2f);
    ASSERT_LT(partway, 0.6f);
    Request(-100);
    float last = partway;
    for (int i = 0; i < 3; ++i) {
        _engine->Step();
        EXPECT_LE(Drawn("A"), last + 1e-4f) << "the hide goes down from where the show stopped";
        EXPECT_GE(Drawn("A"), last - 1.0f / 15.0f - 1e-3f) << "at the speed of a full fade, no jump";
        last = Drawn("A");
    }
    ASSERT_GT(last, 0.0f);
    Request(0);
    _engine->Step();
    // A show restarted from zero would stand at only 1/15 here and fall below the value the hide
    // had reached.
    EXPECT_GE(Drawn("A"), last - 1e-3f) << "showing again does not blink to transparent";
    _engine->Step(20);
    EXPECT_FLOAT_EQ(Drawn("A"), 1.0f);
}

TEST_F(FadeTest, AFadeThatDoesNotHoldTheChainRunsAlongsideTheSlide) {
    Request(0);
    _engine->Step(20);
    Request(2);
    _engine->Step(8);
    GameObject* panel = nullptr;
    for (auto* child : Screen("C")->GetTransform().GetChildren())
        if (child->GetGameObject().GetName() == "Panel") panel = &child->GetGameObject();
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(Drawn("C"), 8.0f / 15.0f, 0.02f) << "the first frame one in";
    // The slide runs from y 300 down to 0. The expected 160, give or take 25, excludes a panel
    // still waiting at 300 for the fade to end.
    EXPECT_NEAR(panel->GetTransform().GetLocalPosition().y, 300.0f * 8.0f / 15.0f, 25.0f)
        << "mid-slide as well";
    EXPECT_GT(Drawn("A") + Drawn("C"), 0.98f);
    _engine->Step(10);
    EXPECT_FLOAT_EQ(Drawn("C"), 1.0f);
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalPosition().y, 0.0f);

    Request(0); // the hide waits for its fade before the screen is switched off
    _engine->Step(8);
    EXPECT_TRUE(Screen("C")->IsActiveSelf());
    // Eight of the 15 steps are gone, leaving 7/15. Although _holdChain is false, switcher 20 must
    // not deactivate the screen yet, or the rest of the fade would be lost.
    EXPECT_NEAR(Drawn("C"), 7.0f / 15.0f, 0.02f);
    _engine->Step(10);
    // The screen has to be fully hidden first, so that the next show starts from nothing.
    ASSERT_FALSE(Screen("C")->IsActiveSelf());
    Request(2); // hidden just after it began: the next show takes it up from there
    _engine->Step(3);
    Request(-100);
    _engine->Step();
    // Three steps up and one down leave about 2/15; a show that began again from zero would reach
    // only 1/15 and fail the check below.
    const float cut = Drawn("C");
    ASSERT_GT(cut, 0.0f);
    Request(2);
    _engine->Step();
    EXPECT_GE(Drawn("C"), cut - 1e-3f) << "no blink";
}

TEST_F(FadeTest, FadesRunInRealTimeWhileTheGameIsPaused) {
    // At time scale zero, scaled time stands still, so a fade driven by it would never progress.
    // The 16 steps are the 15 of a full fade plus one spare.
    _engine->GetEngine().GetClock().SetTimeScale(0.0f);
    Request(0);
    _engine->Step(16);
    EXPECT_FLOAT_EQ(Drawn("A"), 1.0f);
}

} // namespace
