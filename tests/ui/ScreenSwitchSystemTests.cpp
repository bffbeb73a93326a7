// The switching rules through the real frame loop: requests posted between frames are served by
// the "UICore" group of the next frame; a probe group before it records what it saw.

#include "platform/log/LogRecorder.h"
#include "platform/ui/components/UiComponents.h"
#include "support/TraceCapture.h"
#include "ui/ECSUIScreen.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;
using nlohmann::json;

// Flattens the trace to strings such as "show 0,2", meaning operation, layer and identifier, so
// one comparison checks both the content and the order of the switches.
std::vector<std::string> ScreenEvents(const support::TraceCapture& trace) {
    std::vector<std::string> out;
    for (const json& e : trace.Events("screen")) {
        if (e["op"] == "shown") continue; // a show chain done, not a request served
        out.push_back(e["op"].get<std::string>() + " " + std::to_string(e["layer"].get<int>()) + "," +
                      std::to_string(e["id"].get<int>()));
    }
    return out;
}

// Counts entities holding a UIUpdate between frames, where a leftover one would show up.
int CountUIUpdates(ecs::World& w) {
    int n = 0;
    w.ForEachEntity([&](ecs::Entity e) { n += w.Has<ui::UIUpdate>(e) ? 1 : 0; });
    return n;
}

TEST(ScreenSwitchSystem, FirstRequestCreatesTheScreenStretchedUnderTheRootAndShowsIt) {
    support::TraceCapture trace;
    ScreensFixture f;
    f.Request(0, 2);
    // Taken after the request is posted, so the request entity is already in the count. Serving it
    // removes that one and adds the screen's entity, which leaves the total equal.
    const std::uint32_t before = f.GetWorld().EntityCount();
    f.Step();
    ui::UIScreen* screen = f.TryGetScreen(0, 2);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Active);
    ui::ECSUIScreen* s = screen->Screen.TryGet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(&s->GetTransform().TryGetParent()->GetGameObject(), &f.GetUiRoot());
    // The screen file says 99 for both ID and Layer, so 2 and 0 here can only have been written
    // while the screen was being made.
    EXPECT_EQ(s->ID, 2);
    EXPECT_EQ(s->Layer, 0);
    EXPECT_TRUE(s->GetGameObject().IsActiveSelf());
    const auto& rect = s->GetGameObject().GetComponent<platform::ui::components::RectTransform>().Layout;
    // The screen file has anchors 0.2 to 0.4 and pivot (0, 1). These values therefore prove that
    // the layout was overwritten to fill the root, not merely loaded.
    EXPECT_EQ(rect.AnchorMin, glm::vec2(0, 0));
    EXPECT_EQ(rect.AnchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rect.Pivot, glm::vec2(0.5f, 0.5f));
    // Request gone, screen entity added; the UIUpdate lived only to the end of its frame.
    EXPECT_EQ(f.GetWorld().EntityCount(), before);
    EXPECT_EQ(CountUIUpdates(f.GetWorld()), 0);
    EXPECT_EQ(ScreenEvents(trace), std::vector<std::string>({"show 0,2"}));
}

TEST(ScreenSwitchSystem, UIUpdateAndScreenUpdateTagAreSeenUntilTheirRemoval) {
    ScreensFixture f;
    // Both names refer to the growing frame lists themselves, so back() gives the newest frame
    // after every step. The early probe shows the state before a request is served, the late one
    // the state after it.
    const auto& early = f.GetProbe().Frames; // its group runs before UICore
    const auto& late = f.GetLateProbe().Frames;
    struct Case {
        const char* Name;
        int Id;
    };
    // The first request makes the screen; the second shows the made one again.
    for (const Case c : {Case{"made", 1}, Case{"shown again", 1}, Case{"another", 2}}) {
        SCOPED_TRACE(c.Name);
        f.Request(0, c.Id);
        f.Step();
        EXPECT_EQ(early.back().Requests.size(), 1u);
        EXPECT_EQ(early.back().UIUpdates, 0);
        EXPECT_EQ(late.back().Requests.size(), 0u) << "served and destroyed";
        EXPECT_EQ(late.back().UIUpdates, 1) << "each served request posts one";
        EXPECT_EQ(late.back().ScreenUpdates, 1) << "on the shown screen";
        // A step with no request isolates the clean-up: the update tag left on the shown screen
        // must survive into this frame and be gone by the late probe.
        f.Step();
        EXPECT_EQ(early.back().ScreenUpdates, 1) << "left by the switch, seen next frame before UICore";
        EXPECT_EQ(early.back().UIUpdates, 0) << "removed at the end of the frame it was posted in";
        EXPECT_EQ(late.back().ScreenUpdates, 0) << "UICore drops it before serving";
    }
}

TEST(ScreenSwitchSystem, ARequestForADestroyedScreenWarnsAndMakesItAgain) {
    platform::log::LogRecorder log;
    support::TraceCapture trace;
    ScreensFixture f;
    f.Request(0, 1);
    f.Step();
    // Only the object is destroyed. The entity with its UIScreen record stays behind, still
    // pointing at a screen that is gone, which is the condition the next request has to cope with.
    f.TryGetScreen(0, 1)->Screen->GetGameObject().Destroy();
    f.Step();
    EXPECT_EQ(f.GetUiRoot().GetTransform().GetChildCount(), 0u);

    f.Request(0, 1);
    f.Step();
    ui::UIScreen* screen = f.TryGetScreen(0, 1);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Screen.TryGet(), nullptr);
    EXPECT_TRUE(screen->Active);
    EXPECT_TRUE(screen->Screen->GetGameObject().IsActiveSelf());
    EXPECT_EQ(f.GetUiRoot().GetTransform().GetChildCount(), 1u);
    int records = 0;
    // Counted separately because TryGetScreen returns a single match and would not reveal a stale
    // record beside the new one.
    f.GetWorld().ForEachEntity([&](ecs::Entity e) { records += f.GetWorld().Has<ui::UIScreen>(e) ? 1 : 0; });
    EXPECT_EQ(records, 1) << "the dead record is dropped";
    const auto warnings = log.Messages(platform::log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Screen 1 of layer 0 no longer exists"), std::string::npos) << warnings[0];

    f.Request(0, 2); // the layer switches on as usual
    f.Step();
    EXPECT_FALSE(f.TryGetScreen(0, 1)->Screen->GetGameObject().IsActiveSelf());
    // The destroyed screen gets no hide event, so the list has two shows of screen 1 in a row
    // before the ordinary switch to screen 2.
    EXPECT_EQ(ScreenEvents(trace),
              std::vector<std::string>({"show 0,1", "show 0,1", "hide 0,1", "show 0,2"}));
}

// Each case runs on a new fixture and checks three things: the exact order of events, the Active
// flag of the record, and whether the screen's object is really switched on or off. The last two
// must agree.
TEST(ScreenSwitchSystem, RulesPerLayer) {
    struct Case {
        const char* Name;
        std::vector<std::vector<std::pair<int, int>>> Frames; // requests posted before each frame
        std::vector<std::string> Events;
        std::vector<std::pair<int, int>> Active;
        std::vector<std::pair<int, int>> Inactive;
    };
    // The order of events depends on whether the target already exists. In "switch", going to the
    // new screen 2 hides 0 first and then shows 2, while going back to the existing screen 0 shows
    // it first and then hides 2. The identifier -100 in "hide none" hides the layer's active
    // screen and shows nothing.
    const std::vector<Case> cases = {
        {"hide none", {{{0, 1}}, {{0, -100}}}, {"show 0,1", "hide 0,1"}, {}, {{0, 1}}},
        {"two in one frame", {{{0, 1}, {0, 3}}}, {"show 0,1", "hide 0,1", "show 0,3"}, {{0, 3}}, {{0, 1}}},
        {"layers independent", {{{0, 0}}, {{1, 0}}}, {"show 0,0", "show 1,0"}, {{0, 0}, {1, 0}}, {}},
        {"repeat shows again", {{{0, 1}}, {{0, 1}}}, {"show 0,1", "show 0,1"}, {{0, 1}}, {}},
        {"switch",
         {{{0, 0}}, {{0, 2}}, {{0, 0}}},
         {"show 0,0", "hide 0,0", "show 0,2", "show 0,0", "hide 0,2"},
         {{0, 0}},
         {{0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        support::TraceCapture trace;
        ScreensFixture f;
        // The inner list is posted in full before one step, so its requests are served in the same
        // frame and in order. In "two in one frame", screen 1 is shown and hidden again before
        // screen 3 appears.
        for (const auto& frame : c.Frames) {
            for (auto [layer, id] : frame)
                f.Request(layer, id);
            f.Step();
        }
        EXPECT_EQ(ScreenEvents(trace), c.Events);
        for (auto [layer, id] : c.Active) {
            ui::UIScreen* s = f.TryGetScreen(layer, id);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->Active);
            EXPECT_TRUE(s->Screen->GetGameObject().IsActiveSelf());
        }
        for (auto [layer, id] : c.Inactive) {
            ui::UIScreen* s = f.TryGetScreen(layer, id);
            // A hidden screen is kept and switched off, not destroyed, so its record must still be
            // found.
            ASSERT_NE(s, nullptr);
            EXPECT_FALSE(s->Active);
            EXPECT_FALSE(s->Screen->GetGameObject().IsActiveSelf());
        }
    }
}

TEST(ScreenSwitchSystem, RepeatedRequestRunsTheShowChainAgain) {
    ScreensFixture f;
    f.Request(0, 1);
    f.Step();
    ui::ECSUIScreen* s = f.TryGetScreen(0, 1)->Screen.TryGet();
    int shown = 0, hidden = 0;
    // The listeners are added after the first show, so they count only what the second request
    // causes: one show, and no hide of the screen that is already up.
    s->OnShow().AddListener([&] { ++shown; });
    s->OnHide().AddListener([&] { ++hidden; });
    f.Request(0, 1);
    f.Step();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(f.GetUiRoot().GetTransform().GetChildCount(), 1u); // not made twice
}

TEST(ScreenSwitchSystem, UnknownIdentifierIsReportedAndStillServed) {
    platform::log::LogRecorder log;
    support::TraceCapture trace;
    ScreensFixture f;
    f.Request(0, 1);
    f.Step();
    // Layer 0 exists but has only identifiers 0 to 3, while layer 5 is not in the collection at
    // all. The two requests cover both ways a lookup can fail.
    f.Request(0, 7);
    f.Request(5, 0);
    // The count includes both pending requests. A result of two less means that they were consumed
    // and that neither created a screen entity.
    const std::uint32_t before = f.GetWorld().EntityCount();
    f.Step();
    EXPECT_EQ(f.GetWorld().EntityCount(), before - 2); // both requests destroyed, nothing made
    EXPECT_FALSE(f.TryGetScreen(0, 1)->Active);        // the layer's active screen was hidden
    EXPECT_EQ(ScreenEvents(trace), std::vector<std::string>({"show 0,1", "hide 0,1"}));
    const auto warnings = log.Messages(platform::log::Level::Warning);
    // One warning for each failed request, in the order they were posted.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("No screen 7 on layer 0"), std::string::npos);
    EXPECT_NE(warnings[1].find("No screen 0 on layer 5"), std::string::npos);
}

TEST(ScreenSwitchSystem, CollectionEntryThatIsNoScreenIsALoadError) {
    support::TempAssets assets;
    // A valid object file with no components, so the error can come only from its use as a screen.
    assets.Write("screens/Plain.json", R"({ "id": 1, "name": "Plain" })");
    assets.Write("screens/Bad.json", R"({ "type": "ScreensCollection", "Layers": [
        { "LayerID": 0, "Screens": [ { "ID": 0, "Screen": "screens/Plain.json" } ] } ] })");
    support::HeadlessEngineSettings settings;
    settings.Assets = assets.GetRoot();
    settings.RegisterTypes = RegisterTestTypes;
    // A bare engine is used in place of the fixture, because the test needs the load call itself
    // to throw where it can be caught.
    support::HeadlessEngine engine(settings);
    try {
        engine.GetEngine().GetAssets().LoadConfig("screens/Bad.json");
        FAIL() << "expected a load error";
    } catch (const platform::scene::LoadException& e) {
        // The pointer names the entry in the collection that refers to the file, which is where
        // the reference has to be corrected.
        EXPECT_EQ(e.GetError().Pointer, "/Layers/0/Screens/0/Screen");
        EXPECT_NE(e.GetError().Message.find("no ECSUIScreen"), std::string::npos);
    }
}

} // namespace
