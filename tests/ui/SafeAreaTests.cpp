// The safe-area fitter on a simulated notched display.

#include "platform/log/LogRecorder.h"
#include "ui/SafeArea.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;

TEST(SafeArea, FitsThePanelToTheSafeAreaOnInit) {
    platform::ui::components::PresentationOptions options;
    options.Window = "1125x2436";
    options.SafeArea = "0,102,1125,2202";
    ScreensFixture f("", "", options);
    struct Case {
        bool ConformY;
        glm::vec2 Min, Max;
    };
    for (const Case c : {Case{true, {0.0f, 0.04187192f}, {1.0f, 0.9458128f}}, Case{false, {0, 0}, {1, 1}}}) {
        SCOPED_TRACE(c.ConformY);
        platform::log::LogRecorder log;
        auto& o = f.GetUiRoot().GetScene().CreateObject("SafePanel");
        auto& rect = o.AddComponent<platform::ui::components::RectTransform>();
        auto& safe = o.AddComponent<ui::SafeArea>();
        safe.ConformY = c.ConformY;
        safe.Logging = true;
        safe.Init(f.GetWorld(), {});
        EXPECT_NEAR(rect.Layout.AnchorMin.x, c.Min.x, 1e-6f);
        EXPECT_NEAR(rect.Layout.AnchorMin.y, c.Min.y, 1e-6f);
        EXPECT_NEAR(rect.Layout.AnchorMax.x, c.Max.x, 1e-6f);
        EXPECT_NEAR(rect.Layout.AnchorMax.y, c.Max.y, 1e-6f);
        const platform::ui::Rect expected{0, 102, 1125, 2202};
        EXPECT_EQ(safe.LastSafeArea, expected); // as measured, before the axes are widened
        const std::string line = c.ConformY ? "New safe area applied to SafePanel: x=0, y=102, w=1125, "
                                              "h=2202 on full extents w=1125, h=2436"
                                            : "New safe area applied to SafePanel: x=0, y=0, w=1125, h=2436 "
                                              "on full extents w=1125, h=2436";
        EXPECT_EQ(log.Messages(platform::log::Level::Info), std::vector<std::string>({line}));
        // Nothing changed: a second refresh applies nothing.
        rect.Layout.AnchorMin = {0.5f, 0.5f};
        safe.Refresh();
        EXPECT_EQ(rect.Layout.AnchorMin, glm::vec2(0.5f, 0.5f));
    }
}

TEST(SafeArea, WithoutARectTransformTheObjectIsRemoved) {
    platform::log::LogRecorder log;
    ScreensFixture f;
    auto& o = f.GetUiRoot().GetScene().CreateObject("Bare");
    o.AddComponent<ui::SafeArea>().Init(f.GetWorld(), {});
    EXPECT_EQ(log.Messages(platform::log::Level::Error),
              std::vector<std::string>({"Cannot apply safe area - no RectTransform found on Bare"}));
    f.Step();
    EXPECT_EQ(f.Find("Bare"), nullptr);
}

} // namespace

namespace {

// On a display wider than tall the panel keeps to a centred column LandscapeColumn heights wide
// (the HUD beside the centred field, not in the far corners), inside the safe area still; an
// upright display and a column of 0 are left as they were.
TEST(SafeArea, ALandscapeDisplayGathersThePanelInACentredColumn) {
    struct Case {
        const char* Window;
        const char* Safe;
        float Column;
        float X0, X1; // the panel's expected left and right edges, pixels
    } cases[] = {
        {"1920x1080", "", 1.1f, 960 - 594, 960 + 594},
        {"1920x1080", "", 0.0f, 0, 1920},
        {"1920x1080", "700,0,1220,1080", 1.1f, 700, 700 + 1188}, // pushed inside a safe area off-centre
        {"1080x1920", "", 1.1f, 0, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Window) + " safe '" + c.Safe + "' column " + std::to_string(c.Column));
        platform::ui::components::PresentationOptions options;
        options.Window = c.Window;
        options.SafeArea = c.Safe;
        ScreensFixture f("", "", options);
        auto& o = f.GetUiRoot().GetScene().CreateObject("Hud");
        auto& rect = o.AddComponent<platform::ui::components::RectTransform>();
        auto& safe = o.AddComponent<ui::SafeArea>();
        safe.LandscapeColumn = c.Column;
        safe.Init(f.GetWorld(), {});
        const float width = c.Window[0] == '1' && c.Window[1] == '9' ? 1920.0f : 1080.0f;
        EXPECT_NEAR(rect.Layout.AnchorMin.x * width, c.X0, 0.5f);
        EXPECT_NEAR(rect.Layout.AnchorMax.x * width, c.X1, 0.5f);
    }
}

} // namespace
