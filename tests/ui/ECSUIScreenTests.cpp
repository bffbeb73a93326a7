// Show and hide chains through the real frame loop: immediate switchers run the whole chain in
// one call, timed ones advance once per frame and hold the screen's lock, and a new show or hide
// cuts a running step short.

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/ui/components/UiSystem.h"
#include "ui/ActiveSwitcher.h"
#include "ui/CanvasSwitcher.h"
#include "ui/ECSUIScreen.h"
#include "ui/EngineAnimScreenSwitch.h"
#include "ui/MoveScreenSwitch.h"
#include "ui/SleepSwithcer.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;
using platform::scene::GameObject;
using platform::scene::Ref;
using platform::ui::components::Canvas;
using platform::ui::components::GraphicRaycaster;

// Builds screens in code and steps them frame by frame. The three object pointers refer to the
// screen made last, so AddMove and PanelY work on that one; a test that makes a screen per case
// must finish with one before it makes the next.
class ChainTest : public ::testing::Test {
protected:
    // A screen under the UI root with a panel and two marker points, built in code.
    ui::ECSUIScreen& MakeScreen() {
        GameObject& root = GetScene().CreateObject("Screen");
        root.GetTransform().SetParent(&fixture.GetUiRoot().GetTransform(), false);
        panel = &GetScene().CreateObject("Panel");
        panel->GetTransform().SetParent(&root.GetTransform(), false);
        hidePoint = &GetScene().CreateObject("HidePoint");
        hidePoint->GetTransform().SetParent(&root.GetTransform(), false);
        // 1500 units below the show point, which stays at the screen's origin. The slide positions
        // expected below derive from this distance.
        hidePoint->GetTransform().SetLocalPosition({0, -1500, 0});
        showPoint = &GetScene().CreateObject("ShowPoint");
        showPoint->GetTransform().SetParent(&root.GetTransform(), false);
        return root.AddComponent<ui::ECSUIScreen>();
    }
    // The screen gets an entity of its own in the fixture's world. The tests that use chains fill
    // them before calling this.
    void Init(ui::ECSUIScreen& screen) {
        ecs::World& w = fixture.GetWorld();
        screen.Init(w, w.CreateEntity(), 0, 0);
    }
    // The step sits on the screen's object but moves the panel, so the screen's own transform
    // stays put. Needs the marker points, so call it after MakeScreen.
    ui::MoveScreenSwitch& AddMove(ui::ECSUIScreen& screen, float seconds) {
        auto& move = screen.GetGameObject().AddComponent<ui::MoveScreenSwitch>();
        move._hidepoint = Ref<platform::scene::Transform>(&hidePoint->GetTransform());
        move._showPoint = Ref<platform::scene::Transform>(&showPoint->GetTransform());
        move._screenTransform = Ref<platform::scene::Transform>(&panel->GetTransform());
        move._transitionTime = seconds;
        return move;
    }
    ui::ActiveSwitcher& AddActive(ui::ECSUIScreen& screen, GameObject& target) {
        auto& a = screen.GetGameObject().AddComponent<ui::ActiveSwitcher>();
        a._screen = Ref<GameObject>(&target);
        return a;
    }
    // The panel's height relative to the show point: 0 when fully shown, -1500 when fully hidden,
    // wherever the UI root places the screen.
    float PanelY() const {
        return panel->GetTransform().GetPosition().y - showPoint->GetTransform().GetPosition().y;
    }
    platform::scene::Scene& GetScene() { return fixture.GetUiRoot().GetScene(); }

    ScreensFixture fixture;
    GameObject* panel = nullptr;
    GameObject* hidePoint = nullptr;
    GameObject* showPoint = nullptr;
};

// With no steps to run, Show and Hide act on the screen's own object. Disable ends in the same
// state as Hide but skips the event, which is why hidden stays at 1.
TEST_F(ChainTest, EmptyChainsActivateAndDeactivateTheScreen) {
    ui::ECSUIScreen& screen = MakeScreen();
    Init(screen);
    int shown = 0, hidden = 0;
    screen.OnShow().AddListener([&] { ++shown; });
    screen.OnHide().AddListener([&] { ++hidden; });
    screen.Hide();
    EXPECT_FALSE(screen.GetGameObject().IsActiveSelf());
    screen.Show();
    EXPECT_TRUE(screen.GetGameObject().IsActiveSelf());
    screen.Disable(); // no event
    EXPECT_FALSE(screen.GetGameObject().IsActiveSelf());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(ChainTest, ActiveThenSlideShowsAtOnceAndSlidesOverGameTime) {
    struct Case {
        float TimeScale;
        int Frames; // of 1/60 s for a 0.3 s slide of game time
    };
    // Frames is 0.3 s divided by the game time of one frame: at scale 0.5 a frame is worth 1/120
    // s, so the slide needs 36 of them; at scale 2 it needs 9.
    for (const Case c : {Case{1.0f, 18}, Case{0.5f, 36}, Case{2.0f, 9}}) {
        SCOPED_TRACE(c.TimeScale);
        ui::ECSUIScreen& screen = MakeScreen();
        GameObject& content = GetScene().CreateObject("Content");
        content.SetActive(false);
        auto& active = AddActive(screen, content);
        auto& move = AddMove(screen, 0.3f);
        GameObject& after = GetScene().CreateObject("After");
        after.SetActive(false);
        // The step after the slide marks the moment the chain moves on: its target turns active
        // only then.
        auto& last = AddActive(screen, after);
        screen.ShowSwitchersChain() = {Ref<ui::AScreenSwitcher>(&active), Ref<ui::AScreenSwitcher>(&move),
                                       Ref<ui::AScreenSwitcher>(&last)};
        Init(screen);
        panel->GetTransform().SetLocalPosition(
            {0, 400, 0}); // wherever it was: the slide starts at the far point
        fixture.GetEngine().GetClock().SetTimeScale(c.TimeScale);

        screen.Show();
        EXPECT_TRUE(content.IsActiveSelf());
        EXPECT_FLOAT_EQ(PanelY(), -1500.0f); // first update in the starting call, factor 0
        // While a timed step runs, it is the screen's lock; a null lock means that no step is
        // under way.
        EXPECT_EQ(screen.TryGetLock(), &move);
        // A third of the time covers a third of the 1500 units, so the panel is at -1500 + 500 =
        // -1000. The frame counts divide by three without remainder.
        fixture.Step(c.Frames / 3); // a third of the way
        EXPECT_NEAR(PanelY(), -1000.0f, 1.0f);
        // At scale 1 this is 18 - 6 - 1 = 11 frames, 17 in all, so exactly one frame is left.
        fixture.Step(c.Frames - c.Frames / 3 - 1);
        EXPECT_LT(PanelY(), 0.0f) << "one frame before its time";
        EXPECT_FALSE(after.IsActiveSelf());
        EXPECT_EQ(screen.TryGetLock(), &move);
        fixture.Step(1); // a whole number of frames takes exactly that many
        EXPECT_FLOAT_EQ(PanelY(), 0.0f);
        EXPECT_EQ(screen.TryGetLock(), nullptr);
        EXPECT_FALSE(move.IsRunning());
        EXPECT_TRUE(after.IsActiveSelf()); // handed on when the slide ended
        // Take the screen down and run a frame before the next case builds its own, so that two
        // screens do not run side by side.
        screen.GetGameObject().Destroy();
        fixture.Step(1);
    }
}

// 0.3 s is 18 frames of 1/60 s. Sums of 1/60 in floating point can land just under 0.3, which
// would cost a nineteenth frame; the checks at 17 and 18 pin the exact count for both kinds of
// time.
TEST_F(ChainTest, SleepsOfWholeFramesTakeExactlyThatMany) {
    for (const bool unscaled : {true, false}) {
        SCOPED_TRACE(unscaled);
        ui::ECSUIScreen& screen = MakeScreen();
        auto& sleep = screen.GetGameObject().AddComponent<ui::SleepSwithcer>();
        sleep._sleepTime = 0.3f;
        sleep._unscaledTime = unscaled;
        GameObject& content = GetScene().CreateObject("Content");
        content.SetActive(false);
        auto& on = AddActive(screen, content);
        screen.ShowSwitchersChain() = {Ref<ui::AScreenSwitcher>(&sleep), Ref<ui::AScreenSwitcher>(&on)};
        Init(screen);
        screen.Show();
        fixture.Step(17);
        EXPECT_FALSE(content.IsActiveSelf());
        fixture.Step(1);
        EXPECT_TRUE(content.IsActiveSelf());
        EXPECT_EQ(screen.TryGetLock(), nullptr);
    }
}

TEST_F(ChainTest, ATimedStepOnAnInactiveObjectRunsToTheEndOfTheChain) {
    // The hide chain switches its own screen off first; the timed steps after it live on that
    // object and must still finish, hand on and release the lock.
    enum class Kind { Sleep, Slide };
    for (const Kind kind : {Kind::Sleep, Kind::Slide}) {
        SCOPED_TRACE(kind == Kind::Sleep ? "sleep" : "slide");
        ui::ECSUIScreen& screen = MakeScreen();
        GameObject& root = screen.GetGameObject();
        // First in the hide chain and aimed at the screen's own object, so the steps behind it
        // start on an object that is already inactive.
        auto& off = AddActive(screen, root);
        ui::ATimedSwitcher* timed = nullptr;
        if (kind == Kind::Sleep) {
            auto& sleep = root.AddComponent<ui::SleepSwithcer>();
            sleep._sleepTime = 0.1f;
            timed = &sleep;
        } else {
            timed = &AddMove(screen, 0.1f);
        }
        // Left active, so that its going inactive shows that the last step was reached.
        GameObject& content = GetScene().CreateObject("Content");
        auto& last = AddActive(screen, content);
        screen.HideSwitchersChain() = {Ref<ui::AScreenSwitcher>(&off), Ref<ui::AScreenSwitcher>(timed),
                                       Ref<ui::AScreenSwitcher>(&last)};
        Init(screen);

        screen.Hide();
        EXPECT_FALSE(root.IsActiveInHierarchy());
        EXPECT_EQ(screen.TryGetLock(), timed);
        // 0.1 s is 6 frames, so both the sleep and the slide end on this step.
        fixture.Step(6);
        EXPECT_FALSE(content.IsActiveSelf()) << "handed on to the end of the chain";
        EXPECT_EQ(screen.TryGetLock(), nullptr);
        EXPECT_FALSE(timed->IsRunning());
        if (kind == Kind::Slide) {
            // In a hide chain the slide runs the other way and ends at the hide point.
            EXPECT_FLOAT_EQ(PanelY(), -1500.0f);
        }
        root.Destroy();
        fixture.Step(1);
    }
}

// Two timed steps compete here: the hide has to stop the running slide, take over the lock with
// its own sleep and leave the panel where it was.
TEST_F(ChainTest, HideDuringASlideStopsItWhereItIsAndRunsTheHideChain) {
    ui::ECSUIScreen& screen = MakeScreen();
    auto& move = AddMove(screen, 0.3f);
    auto& sleep = screen.GetGameObject().AddComponent<ui::SleepSwithcer>();
    sleep._sleepTime = 0.1f;
    GameObject& content = GetScene().CreateObject("Content");
    auto& off = AddActive(screen, content);
    screen.ShowSwitchersChain() = {Ref<ui::AScreenSwitcher>(&move)};
    screen.HideSwitchersChain() = {Ref<ui::AScreenSwitcher>(&sleep), Ref<ui::AScreenSwitcher>(&off)};
    Init(screen);

    screen.Show();
    // 6 of 18 frames, a third of the slide, as in the test above: -1500 + 500.
    fixture.Step(6);
    const float stoppedAt = PanelY();
    EXPECT_NEAR(stoppedAt, -1000.0f, 1.0f);
    screen.Hide();
    EXPECT_FALSE(move.IsRunning());
    EXPECT_EQ(screen.TryGetLock(), &sleep);
    // Half of the 0.1 s sleep. A slide that was still running would have moved the panel by 250
    // units in that time.
    fixture.Step(3);
    EXPECT_FLOAT_EQ(PanelY(), stoppedAt); // the panel stays where it was stopped
    EXPECT_TRUE(content.IsActiveSelf());
    // Seven frames since Hide, one more than the sleep needs, so the step after it has run.
    fixture.Step(4);
    EXPECT_FALSE(content.IsActiveSelf()); // the hide chain ran on after its sleep
    EXPECT_FLOAT_EQ(PanelY(), stoppedAt);
    EXPECT_EQ(screen.TryGetLock(), nullptr);
}

// When only a show chain is given, Hide falls back on its first step run backwards. Later steps
// are stopped but not undone, so what has to disappear with the screen belongs in the first place.
TEST_F(ChainTest, WithoutAHideChainOnlyTheFirstShowSwitcherIsUndone) {
    ui::ECSUIScreen& screen = MakeScreen();
    auto& canvas = screen.GetGameObject().AddComponent<Canvas>();
    auto& raycaster = screen.GetGameObject().AddComponent<GraphicRaycaster>();
    auto& switcher = screen.GetGameObject().AddComponent<ui::CanvasSwitcher>();
    switcher._canvas = Ref<Canvas>(&canvas);
    switcher._raycaster = Ref<GraphicRaycaster>(&raycaster);
    auto& sleep = screen.GetGameObject().AddComponent<ui::SleepSwithcer>();
    // The order matters: were the sleep first, the hide would undo that and leave the canvas
    // enabled.
    screen.ShowSwitchersChain() = {Ref<ui::AScreenSwitcher>(&switcher), Ref<ui::AScreenSwitcher>(&sleep)};
    Init(screen);

    screen.Show();
    // No frame has been stepped, so the sleep is still waiting when the hide arrives.
    EXPECT_TRUE(sleep.IsRunning());
    screen.Hide();
    EXPECT_FALSE(canvas.IsEnabled());
    EXPECT_FALSE(raycaster.IsEnabled());
    EXPECT_FALSE(sleep.IsRunning()); // stopped by the hide, not run again
    EXPECT_EQ(screen.TryGetLock(), nullptr);
    // Unlike with two empty chains, the object itself stays active; only the canvas and the
    // raycaster were switched off.
    EXPECT_TRUE(screen.GetGameObject().IsActiveSelf());
}

TEST_F(ChainTest, DisabledScreenCanvasIsNeitherHitNorLaidOutByTheRoot) {
    ui::ECSUIScreen& screen = MakeScreen();
    auto& rect = screen.GetGameObject().AddComponent<platform::ui::components::RectTransform>();
    // Stretched over the UI root and given an image, so that a point inside the root has something
    // to hit.
    rect.Layout = platform::ui::RectTransform::Stretch();
    auto& canvas = screen.GetGameObject().AddComponent<Canvas>();
    screen.GetGameObject().AddComponent<GraphicRaycaster>();
    auto& image = screen.GetGameObject().AddComponent<platform::ui::components::Image>();
    (void)image;
    auto& ui = fixture.GetEngine().GetSubsystem<platform::ui::components::UiSystem>();
    GameObject* hit = nullptr;
    // Hit testing relies on computed rectangles, so the layout has to run once before the first
    // query.
    ui.Layout();
    ui.FindUiTarget({500, 500}, &hit);
    EXPECT_EQ(hit, &screen.GetGameObject());
    canvas.SetEnabled(false);
    // hit still holds the screen from the first query, so the null below also shows that a miss
    // overwrites the result. Layout is not run again: disabling the canvas takes effect by itself.
    ui.FindUiTarget({500, 500}, &hit);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(ChainTest, AnimationPlaysSettlesAndPassesOnAndHidingWithoutAnimationPassesStraightOn) {
    ui::ECSUIScreen& screen = MakeScreen();
    auto& animator = panel->AddComponent<platform::anim::Animator>();
    platform::scene::AssetRef<platform::anim::AnimatorController> controller;
    controller.Set(
        "anim/Pop.json",
        &fixture.GetEngine().GetAssets().LoadConfig<platform::anim::AnimatorController>("anim/Pop.json"));
    animator.SetController(controller);
    // Starts disabled, so that its being enabled after Show is the switcher's doing.
    animator.SetEnabled(false);
    auto& anim = screen.GetGameObject().AddComponent<ui::EngineAnimScreenSwitch>();
    anim._anim = Ref<platform::anim::Animator>(&animator);
    anim._showAnimKeyword = "In";
    anim._hideAnimKeyword = "Out";
    anim._animTime = 0.25f;
    // Without a hide animation the step has nothing to wait for in the hide chain, and the "Out"
    // state is not played.
    anim._hideAnim = false;
    GameObject& content = GetScene().CreateObject("Content");
    content.SetActive(false);
    auto& on = AddActive(screen, content);
    // The same target as the step above: in the show chain it is switched on, in the hide chain
    // off.
    auto& off = AddActive(screen, content);
    screen.ShowSwitchersChain() = {Ref<ui::AScreenSwitcher>(&anim), Ref<ui::AScreenSwitcher>(&on)};
    screen.HideSwitchersChain() = {Ref<ui::AScreenSwitcher>(&anim), Ref<ui::AScreenSwitcher>(&off)};
    Init(screen);

    screen.Show();
    EXPECT_TRUE(animator.IsEnabled());
    EXPECT_EQ(animator.GetCurrentStateName(), "In");
    EXPECT_EQ(screen.TryGetLock(), &anim);
    fixture.Step(6); // 0.1 s in: part-way through the state
    EXPECT_GT(panel->GetTransform().GetLocalScale().x, 0.5f);
    EXPECT_LT(panel->GetTransform().GetLocalScale().x, 0.9f);
    // Starts at 6 for the frames already stepped. The limit of 40 ends the loop if the animator is
    // never switched off, and the check on the time then fails.
    int frames = 6;
    for (; animator.IsEnabled() && frames < 40; ++frames)
        fixture.Step();
    // Played for its time, set to its end, one more frame, then switched off and handed on.
    EXPECT_NEAR(frames / 60.0f, 0.25f + 2.0f / 60.0f, 1.5f / 60.0f);
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_TRUE(content.IsActiveSelf());
    EXPECT_EQ(screen.TryGetLock(), nullptr);

    screen.Hide();
    EXPECT_FALSE(content.IsActiveSelf()); // passed straight on
    EXPECT_FALSE(animator.IsEnabled());
    // Still the state from the show, which proves that the hide did not start "Out".
    EXPECT_EQ(animator.GetCurrentStateName(), "In");
    EXPECT_EQ(screen.TryGetLock(), nullptr);
}

TEST_F(ChainTest, SleepInRealTimeRunsWhileTheGameIsPaused) {
    struct Case {
        bool Unscaled;
        bool DoneAfterPause;
    };
    // 0.2 s is 12 frames. The 14 frames stepped under the pause are enough for the real-time
    // sleep, while game time stands still and the other sleep gets nowhere.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.Unscaled);
        ui::ECSUIScreen& screen = MakeScreen();
        auto& sleep = screen.GetGameObject().AddComponent<ui::SleepSwithcer>();
        sleep._sleepTime = 0.2f;
        sleep._unscaledTime = c.Unscaled;
        GameObject& content = GetScene().CreateObject("Content");
        content.SetActive(false);
        auto& on = AddActive(screen, content);
        screen.ShowSwitchersChain() = {Ref<ui::AScreenSwitcher>(&sleep), Ref<ui::AScreenSwitcher>(&on)};
        Init(screen);
        // Paused before Show, so that the sleep in game time does not gain even a first frame.
        fixture.GetEngine().GetClock().SetTimeScale(0.0f);
        screen.Show();
        fixture.Step(14);
        EXPECT_EQ(content.IsActiveSelf(), c.DoneAfterPause);
        // Resuming lets the sleep in game time finish within the next 14 frames, which shows that
        // it was held and not lost. It also leaves the clock running for the next case.
        fixture.GetEngine().GetClock().SetTimeScale(1.0f);
        fixture.Step(14);
        EXPECT_TRUE(content.IsActiveSelf());
    }
}

} // namespace
