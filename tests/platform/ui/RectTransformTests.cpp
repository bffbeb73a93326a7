/*
 * Checks the rectangle a transform computes inside a parent, and the corner offsets that describe
 * the same transform in another way. Anchors are fractions of the parent, while sizes, positions
 * and offsets are lengths that the scale multiplies.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using platform::ui::Rect;
using platform::ui::RectTransform;

namespace {

// Compares with a tolerance, as the rectangles come from float arithmetic.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.X, x, 1e-3f);
    EXPECT_NEAR(r.Y, y, 1e-3f);
    EXPECT_NEAR(r.Width, w, 1e-3f);
    EXPECT_NEAR(r.Height, h, 1e-3f);
}

} // namespace

TEST(RectTransform, LayoutTable) {
    const Rect parent{100, 200, 1000, 2000};
    struct Case {
        const char* Name;
        RectTransform T;
        float Scale;
        Rect Expected;
    };
    RectTransform centred = RectTransform::Anchored({0.5f, 0.5f}, {200, 100});
    // Without a pivot of its own the transform takes the anchor as pivot: x = 1100 - 10 - 200 =
    // 890.
    RectTransform topRight = RectTransform::Anchored({1, 1}, {200, 100}, {-10, -20});
    RectTransform stretched = RectTransform::Stretch();
    RectTransform inset = RectTransform::Stretch();
    inset.SetOffsetMin({10, 20});
    inset.SetOffsetMax({-30, -40});
    RectTransform bottomBar; // stretch horizontally, fixed height at the bottom
    bottomBar.AnchorMin = {0, 0};
    bottomBar.AnchorMax = {1, 0};
    bottomBar.Pivot = {0.5f, 0};
    // Between spread anchors the size is added to the anchored span: the width is 1000 - 100 =
    // 900, while the height is simply 150.
    bottomBar.SizeDelta = {-100, 150};
    bottomBar.AnchoredPosition = {0, 50};
    RectTransform pivotCorner = RectTransform::Anchored({0.5f, 0.5f}, {200, 100});
    pivotCorner.Pivot = {0, 0};
    const Case cases[] = {
        {"centred", centred, 1, {500, 1150, 200, 100}},
        {"centred scaled", centred, 0.5f, {550, 1175, 100, 50}},
        {"top right", topRight, 1, {890, 2080, 200, 100}},
        {"stretched", stretched, 1, {100, 200, 1000, 2000}},
        {"inset", inset, 1, {110, 220, 960, 1940}},
        {"inset scaled", inset, 2, {120, 240, 920, 1880}},
        {"bottom bar", bottomBar, 1, {150, 250, 900, 150}},
        {"pivot at corner", pivotCorner, 1, {600, 1200, 200, 100}},
    };
    for (const Case& c : cases) {
        // Failures are reported inside the helper, so the trace names the row.
        SCOPED_TRACE(c.Name);
        const Rect r = c.T.Compute(parent, c.Scale);
        ExpectRect(r, c.Expected.X, c.Expected.Y, c.Expected.Width, c.Expected.Height);
    }
}

TEST(RectTransform, OffsetsAreTheCornersRelativeToTheAnchors) {
    RectTransform t = RectTransform::Anchored({0.5f, 0.5f}, {200, 100}, {30, 40});
    t.Pivot = {0.25f, 0.75f};
    // The pivot lies 0.25 * 200 = 50 from the left edge and 0.75 * 100 = 75 from the bottom.
    EXPECT_EQ(t.GetOffsetMin(), glm::vec2(30 - 50, 40 - 75));
    EXPECT_EQ(t.GetOffsetMax(), glm::vec2(30 + 150, 40 + 25));
    // Moving one corner keeps the other in place.
    const glm::vec2 max = t.GetOffsetMax();
    // The size grows to 280 x 165, so the anchored position has to shift as well to hold the upper
    // corner at 180, 65.
    t.SetOffsetMin({-100, -100});
    EXPECT_EQ(t.GetOffsetMin(), glm::vec2(-100, -100));
    EXPECT_EQ(t.GetOffsetMax(), max);
}
