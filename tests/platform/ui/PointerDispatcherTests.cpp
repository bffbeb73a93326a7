/*
 * Drives simulated pointer input through the dispatcher and checks which button, slider or world
 * object reacts. Each simulated frame begins the input frame, feeds one pointer change and
 * dispatches the result with the camera and display size. Canvases are tried before the world,
 * which is reached by a ray from the camera. Elements must be laid out before a press, since hits
 * are tested against their screen rectangles.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform::ui;
using platform::input::InputState;

namespace {

// A world of one pickable object: a sphere of radius 1 at the origin, id 7.
class FakeWorld final : public IWorldPointerTargets {
public:
    // Projects the centre onto the ray, then gets the squared distance from the ray to the centre
    // by Pythagoras, which needs a unit-length direction. From 0, 0, -10 looking at the origin,
    // along is 10 and the distance is 100 - 100 = 0, a hit. The test on along rejects a sphere
    // behind the origin.
    std::optional<std::uint64_t> Raycast(const platform::render::Ray& ray) override {
        const glm::vec3 toCenter = -ray.Origin;
        const float along = glm::dot(toCenter, ray.Direction);
        const float distance2 = glm::dot(toCenter, toCenter) - along * along;
        if (along > 0 && distance2 <= 1.0f) return 7;
        return std::nullopt;
    }
    // Keeps the target and kind in arrival order, so tests can compare whole sequences.
    void Send(std::uint64_t target, const PointerEvent& event) override {
        Events.push_back({target, event.Kind});
    }
    std::vector<std::pair<std::uint64_t, PointerEventKind>> Events;
};

// The dispatcher is given the addresses of the canvas and the world, and the click listener
// captures this, so a fixture must stay where it was built and not be copied or moved.
struct Fixture {
    Canvas Ui;
    Button* Play = nullptr;
    Image* Blocker = nullptr;
    PointerDispatcher Dispatcher;
    FakeWorld World;
    platform::render::CameraView Camera = platform::render::CameraView::LookAt({0, 0, -10}, {0, 0, 0});
    InputState Input;
    int Clicks = 0;

    Fixture() {
        Play = &Ui.Create<Button>(nullptr, "play");
        Play->Layout = RectTransform::Anchored({0.5f, 0}, {400, 200}, {0, 200}); // 340..740 x 100..300
        Play->OnClick.AddListener([this] { ++Clicks; });
        Blocker = &Ui.Create<Image>(nullptr, "blocker"); // a plain panel at the top
        Blocker->Layout = RectTransform::Anchored({0.5f, 1}, {1080, 200}, {0, -100});
        Ui.Layout({1080, 1920});
        Dispatcher.AddCanvas(&Ui);
        Dispatcher.SetWorldTargets(&World);
    }

    // The feed is a plain function pointer, so the lambdas passed in cannot capture; the point
    // therefore travels as an argument. One call is one frame, which puts a press and its release
    // in separate dispatches.
    void Frame(void (*feed)(InputState&, glm::vec2), glm::vec2 p) {
        Input.BeginFrame();
        feed(Input, p);
        Dispatcher.Dispatch(Input.GetPointer(), &Camera, {1080, 1920});
    }
    void Press(glm::vec2 p) {
        Frame([](InputState& s, glm::vec2 q) { s.PressPointer(q); }, p);
    }
    void Move(glm::vec2 p) {
        Frame([](InputState& s, glm::vec2 q) { s.MovePointer(q); }, p);
    }
    void Release(glm::vec2 p) {
        Frame([](InputState& s, glm::vec2 q) { s.ReleasePointer(q); }, p);
    }
};

} // namespace

TEST(PointerDispatcher, ButtonClicksOnReleaseOverItAndLooksPressedMeanwhile) {
    Fixture f;
    f.Press({540, 200});
    EXPECT_TRUE(f.Play->IsPressed());
    EXPECT_EQ(f.Clicks, 0);
    f.Release({545, 205});
    EXPECT_FALSE(f.Play->IsPressed());
    EXPECT_EQ(f.Clicks, 1);

    // Dragged off before release: no click.
    f.Press({540, 200});
    f.Move({540, 900});
    f.Release({540, 900});
    EXPECT_EQ(f.Clicks, 1);

    // Press and release in one frame still clicks once.
    f.Input.BeginFrame();
    // Frame would dispatch between the two, so the input is fed by hand here and dispatched once.
    f.Input.PressPointer({540, 200});
    f.Input.ReleasePointer({540, 200});
    f.Dispatcher.Dispatch(f.Input.GetPointer(), &f.Camera, {1080, 1920});
    EXPECT_EQ(f.Clicks, 2);
}

TEST(PointerDispatcher, DisabledRaycasterOrInactiveButtonLetsTheTapThrough) {
    Fixture f;
    f.Ui.RaycasterEnabled = false;
    f.Press({540, 200});
    f.Release({540, 200});
    EXPECT_EQ(f.Clicks, 0);
    // Each switch is turned back on before the next is turned off, so a single cause stops the
    // click each time.
    f.Ui.RaycasterEnabled = true;
    f.Play->Active = false;
    f.Press({540, 200});
    f.Release({540, 200});
    EXPECT_EQ(f.Clicks, 0);
    f.Play->Active = true;
    f.Play->Interactable = false;
    f.Press({540, 200});
    f.Release({540, 200});
    EXPECT_EQ(f.Clicks, 0);
}

TEST(PointerDispatcher, WorldObjectsGetEventsOnlyWhenNoUiIsHit) {
    Fixture f;
    // The centre of the display looks at the sphere.
    f.Press({540, 960});
    f.Release({540, 960});
    using K = PointerEventKind;
    // Up arrives before Click, and both go to the object that took the press.
    const std::vector<std::pair<std::uint64_t, K>> expected{{7, K::Down}, {7, K::Up}, {7, K::Click}};
    EXPECT_EQ(f.World.Events, expected);

    f.World.Events.clear();
    f.Press({540, 200}); // on the button
    f.Release({540, 200});
    f.Press({540, 1850}); // on the plain panel: blocked, nobody gets it
    f.Release({540, 1850});
    f.Press({100, 960}); // beside the sphere: nothing hit
    f.Release({100, 960});
    EXPECT_TRUE(f.World.Events.empty());

    f.Press({540, 960});
    // The release still reaches object 7 although the ray now misses it, so every Down gets its
    // Up.
    f.Release({100, 960}); // released off the object: up, but no click
    const std::vector<std::pair<std::uint64_t, K>> noClick{{7, K::Down}, {7, K::Up}};
    EXPECT_EQ(f.World.Events, noClick);
}

TEST(PointerDispatcher, HigherSortOrderWinsAndAChildRoutesToItsButton) {
    Fixture f;
    Canvas overlay;
    overlay.SortOrder = 5;
    auto& cover = overlay.Create<Button>(nullptr, "cover");
    // Stretched over the whole display, the cover also lies over the fixture's button, so only the
    // sort order decides who gets the first tap.
    cover.Layout = RectTransform::Stretch();
    int coverClicks = 0;
    cover.OnClick.AddListener([&] { ++coverClicks; });
    auto& label = overlay.Create<Image>(&cover, "label"); // a child image over the cover
    label.Layout = RectTransform::Anchored({0.5f, 0.5f}, {100, 100});
    overlay.Layout({1080, 1920});
    f.Dispatcher.AddCanvas(&overlay);

    f.Press({540, 200});
    f.Release({540, 200});
    f.Press({540, 960}); // on the child: the nearest handler up the tree is the cover
    f.Release({540, 960});
    EXPECT_EQ(coverClicks, 2);
    EXPECT_EQ(f.Clicks, 0);
}

TEST(PointerDispatcher, AnElementDestroyedWhilePressedIsForgotten) {
    Fixture f;
    // Owned by the test rather than made by the canvas, so that it can be destroyed between press
    // and release.
    auto owned = std::make_unique<Button>("temporary");
    owned->SetParent(&f.Ui.GetRoot());
    owned->Layout = RectTransform::Anchored({0, 0}, {100, 100}, {50, 50});
    int clicks = 0;
    owned->OnClick.AddListener([&] { ++clicks; });
    // The fixture's own layout ran before this button existed, so it has no screen rectangle until
    // this one.
    f.Ui.Layout({1080, 1920});
    f.Press({50, 50});
    // The dispatcher must drop its pressed element here, or the release would reach a dead object.
    owned.reset();
    f.Release({50, 50});
    EXPECT_EQ(clicks, 0);
}

TEST(PointerDispatcher, SliderFollowsTheDrag) {
    Fixture f;
    auto& slider = f.Ui.Create<Slider>(nullptr);
    slider.Layout = RectTransform::Anchored({0, 0.5f}, {1000, 40}, {40, 0});
    slider.Layout.Pivot = {0, 0.5f};
    f.Ui.Layout({1080, 1920});
    f.Press({290, 960});
    // The slider spans x from 40 to 1040, so the value is (290 - 40) / 1000.
    EXPECT_NEAR(slider.GetValue(), 0.25f, 1e-4f);
    f.Move({790, 960});
    EXPECT_NEAR(slider.GetValue(), 0.75f, 1e-4f);
    // Far beyond the right end and off the slider, the drag still holds it and the value is
    // clamped to 1.
    f.Move({5000, 960});
    EXPECT_EQ(slider.GetValue(), 1.0f);
    f.Release({5000, 960});
}
