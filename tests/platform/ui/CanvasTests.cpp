/*
 * Builds small element trees, lays them out for a given display size and checks the screen
 * rectangles and the quads that drawing emits. Layout comes before Draw, because the quads take
 * their positions from the computed rectangles. The slider part needs no canvas and checks only
 * values and change events.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(Canvas, LaysOutFromTheReferenceResolutionAndDrawsInTreeOrder) {
    Canvas canvas;
    auto& panel = canvas.Create<Image>(nullptr, "panel");
    panel.Layout = RectTransform::Anchored({0.5f, 0}, {800, 400}, {0, 100});
    panel.Layout.Pivot = {0.5f, 0};
    auto& button = canvas.Create<Button>(&panel, "button");
    button.Layout = RectTransform::Anchored({0.5f, 0.5f}, {400, 160});
    auto& hidden = canvas.Create<Image>(&panel, "hidden");
    hidden.Active = false;

    canvas.Layout({540, 960}); // half the reference size
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 0.5f);
    // The panel's pivot sits at 270, 50, so its left edge is 270 - 200 = 70. The button is centred
    // in the panel: 70 + 200 - 100 = 170 and 50 + 100 - 40 = 110.
    EXPECT_EQ(panel.GetScreenRect(), (Rect{70, 50, 400, 200}));
    EXPECT_EQ(button.GetScreenRect(), (Rect{170, 110, 200, 80}));

    platform::render::QuadList quads;
    canvas.Draw(quads, nullptr);
    ASSERT_EQ(quads.GetQuadCount(), 2u); // the panel, then the button; nothing for the hidden image
    EXPECT_EQ(quads.GetVertices()[0].Position, glm::vec3(70, 50, 0));
    // Each quad has four vertices, so index 4 is the first corner of the second quad.
    EXPECT_EQ(quads.GetVertices()[4].Position, glm::vec3(170, 110, 0));
    EXPECT_EQ(quads.GetBatches().size(), 1u);

    canvas.Enabled = false;
    quads.Clear();
    canvas.Draw(quads, nullptr);
    EXPECT_EQ(quads.GetQuadCount(), 0u);
}

TEST(Canvas, FilledImageAndSliderDrawTheirShare) {
    Canvas canvas;
    auto& bar = canvas.Create<Image>(nullptr);
    bar.Layout = RectTransform::Anchored({0, 0}, {1000, 50});
    bar.Type = platform::render::ImageType::Filled;
    bar.FillAmount = 0.25f;
    canvas.Layout({1080, 1920});
    platform::render::QuadList quads;
    canvas.Draw(quads, nullptr);
    ASSERT_EQ(quads.GetQuadCount(), 1u);
    // Vertex 1 lies on the right edge, which the fill moves to a quarter of 1000.
    EXPECT_FLOAT_EQ(quads.GetVertices()[1].Position.x, 250.0f);

    Slider slider;
    slider.MaxValue = 10;
    slider.WholeNumbers = true;
    int changes = 0;
    slider.OnValueChanged.AddListener([&](float) { ++changes; });
    slider.SetValue(3.4f);
    slider.SetValue(3.2f); // rounds to the same value: no change event
    slider.SetValue(42);
    EXPECT_EQ(slider.GetValue(), 10);
    // The events come from 0 to 3 and from 3 to 10, where 42 is clamped to the maximum.
    EXPECT_EQ(changes, 2);
}
