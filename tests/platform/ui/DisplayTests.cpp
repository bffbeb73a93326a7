/*
 * Checks how a safe area becomes layout anchors, how a display clips a simulated one and derives
 * its orientation, and how the option text for it is parsed.
 */
#include "platform/ui/Display.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(Display, SafeAreaAnchorsForANotchedPhone) {
    glm::vec2 min, max;
    const Rect safe{0, 102, 1125, 2202};
    ComputeSafeAreaAnchors(safe, {1125, 2436}, true, true, min, max);
    EXPECT_NEAR(min.x, 0.0f, 1e-6f);
    // The anchors are the safe edges divided by the display size: 102 / 2436 at the bottom and
    // (102 + 2202) / 2436 at the top.
    EXPECT_NEAR(min.y, 0.04187192f, 1e-6f);
    EXPECT_NEAR(max.x, 1.0f, 1e-6f);
    EXPECT_NEAR(max.y, 0.9458128f, 1e-6f);
    // With the second flag off the vertical insets are ignored, so the anchors span the full
    // height.
    ComputeSafeAreaAnchors(safe, {1125, 2436}, true, false, min, max);
    EXPECT_EQ(min, glm::vec2(0, 0));
    EXPECT_EQ(max, glm::vec2(1, 1));
}

TEST(Display, SimulatedSafeAreaIsClippedAndOrientationFollowsTheShape) {
    Display d({1080, 1920});
    EXPECT_EQ(d.GetSafeArea(), (Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(d.GetOrientation(), ScreenOrientation::Portrait);
    d.SetSafeArea(Rect{0, 100, 1200, 1700});
    // The width is cut from 1200 to 1080; the vertical range 100..1800 already fits.
    EXPECT_EQ(d.GetSafeArea(), (Rect{0, 100, 1080, 1700}));
    d.SetSize({1920, 1080});
    EXPECT_EQ(d.GetOrientation(), ScreenOrientation::LandscapeLeft);
}

TEST(Display, ParseSafeArea) {
    Rect r;
    std::string error;
    ASSERT_TRUE(ParseSafeArea("0,102,1080,1716", r, error)) << error;
    EXPECT_EQ(r, (Rect{0, 102, 1080, 1716}));
    // A wrong count, non-numbers, sizes of zero or less and trailing characters are all refused.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "0,0,-5,10", "0,0,10,0", "1,2,3,4 "}) {
        EXPECT_FALSE(ParseSafeArea(bad, r, error)) << bad;
        EXPECT_NE(error.find("--safe-area"), std::string::npos);
    }
}
