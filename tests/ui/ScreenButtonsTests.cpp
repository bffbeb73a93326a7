// Screen buttons: clicks through the scripted pointer post one request each once the screen is
// initialised; the state button enters the configured game state.

#include "states/StateComponents.h"
#include "ui/ECSUIScreen.h"
#include "ui/ShowScreenButton.h"
#include "ui/StateTransitionButton.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;

// Eight steps after the fixture's first frame carry the run past the last scripted event, the
// release at frame 7. The button is on screen 2 and also targets screen 2, so the first click
// leaves it in place for the second.
TEST(ShowScreenButton, EachClickPostsExactlyOneRequest) {
    // The button of screen 2 sits in the middle of the 1080x1920 display (600x200 canvas units).
    ScreensFixture f(R"({ "type": "ShowScreenButton", "id": 3, "_targetID": 2, "_targetLayer": 0 })",
                     "3f press 540 960\n4f release 540 960\n"
                     "6f press 540 960\n7f release 540 960\n");
    // Screen 2 must be shown by hand first, because its button does not exist until a request
    // creates the screen.
    f.Request(0, 2);
    f.Step(8);
    // The probe runs ahead of the group that serves and destroys requests, so each request is
    // recorded in one frame and counted once.
    std::vector<ui::ShowScreenTag> seen;
    for (const ProbeFrame& frame : f.GetProbe().Frames)
        for (const ui::ShowScreenTag& r : frame.Requests)
            seen.push_back(r);
    ASSERT_EQ(seen.size(), 3u); // the test's own request, then one per click
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].Layer, 0);
        EXPECT_EQ(seen[i].ID, 2);
    }
    EXPECT_TRUE(f.TryGetScreen(0, 2)->Active);
}

// A request is an entity of its own, so an unchanged entity count shows that Action posted nothing
// without Init.
TEST(ShowScreenButton, ClickBeforeInitIsIgnored) {
    ScreensFixture f;
    auto& o = f.GetUiRoot().GetScene().CreateObject("Loose");
    auto& button = o.AddComponent<ui::ShowScreenButton>();
    const std::uint32_t before = f.GetWorld().EntityCount();
    button.Action();
    EXPECT_EQ(f.GetWorld().EntityCount(), before);
}

TEST(StateTransitionButton, EntersTheConfiguredState) {
    ScreensFixture f;
    ecs::World& w = f.GetWorld();
    struct Case {
        int State;
        bool (*Has)(ecs::World&, ecs::Entity);
    };
    // Captureless lambdas convert to plain function pointers, which lets a table hold one typed
    // check for each state number.
    const Case cases[] = {
        {0, [](ecs::World& w, ecs::Entity e) { return w.Has<states::NextLevelState>(e); }},
        {1, [](ecs::World& w, ecs::Entity e) { return w.Has<states::GamePlayState>(e); }},
        {2, [](ecs::World& w, ecs::Entity e) { return w.Has<states::RoundCompletedState>(e); }},
        {3, [](ecs::World& w, ecs::Entity e) { return w.Has<states::RoundFailedState>(e); }},
        {4, [](ecs::World& w, ecs::Entity e) { return w.Has<states::RestartRoundState>(e); }},
    };
    auto& o = f.GetUiRoot().GetScene().CreateObject("Result");
    auto& button = o.AddComponent<ui::StateTransitionButton>();
    button.Init(w, w.CreateEntity());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.State);
        button._state = static_cast<ui::States>(c.State);
        button.Do();
        int entered = 0;
        w.ForEachEntity([&](ecs::Entity e) {
            // The entity must carry the enter tag, the general state tag and the specific state
            // together. It is destroyed once counted, so the next case cannot count it again.
            if (w.Has<states::StateEnter>(e) && w.Has<states::GameState>(e) && c.Has(w, e)) {
                ++entered;
                w.DestroyEntity(e);
            }
        });
        EXPECT_EQ(entered, 1);
    }
    const std::uint32_t before = w.EntityCount();
    // 7 lies outside the values 0 to 4 tried above. The unchanged count shows that such a value
    // creates no entity at all.
    button._state = static_cast<ui::States>(7);
    button.Do();
    EXPECT_EQ(w.EntityCount(), before);
}

} // namespace
