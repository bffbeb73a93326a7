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
