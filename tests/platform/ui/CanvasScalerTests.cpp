/*
 * Runs a table of display sizes through a freshly made scaler and compares the resulting scale
 * factor with the expected one. Only the mode and the match change per row, so the reference size
 * is the scaler's own default.
 */
#include "platform/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::ui::CanvasScaler;
using platform::ui::ScreenMatchMode;

// Expand takes the smaller of the two ratios: 1536 x 2048 gives 1.42 by width and 1.07 by height,
// so 1.07. The blend averages logarithms: 1080 x 3840 has log2 ratios 0 and 1, and halfway between
// is 2^0.5. An empty display falls back to 1.
TEST(CanvasScaler, ScalesByTheModeAndMatch) {
    const struct {
        glm::vec2 Display;
        ScreenMatchMode Mode;
        float Match;
        float Expected;
    } cases[] = {
        // Expand: the reference layout (1080 x 1920) always fits the display.
        {{1080, 1920}, ScreenMatchMode::Expand, 0.0f, 1.0f},
        {{1080, 2400}, ScreenMatchMode::Expand, 0.0f, 1.0f}, // tall phone: the width
        {{1440, 3200}, ScreenMatchMode::Expand, 0.0f, 1440.0f / 1080.0f},
        {{1536, 2048}, ScreenMatchMode::Expand, 0.0f, 2048.0f / 1920.0f}, // wide tablet: the height
        {{2400, 1080}, ScreenMatchMode::Expand, 0.0f, 1080.0f / 1920.0f}, // landscape: the height
        {{0, 0}, ScreenMatchMode::Expand, 0.0f, 1.0f},
        // Blending in log space.
        {{540, 960}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.5f},
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.25f},
        {{1080, 3840}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        CanvasScaler s;
        s.Mode = c.Mode;
        s.MatchWidthOrHeight = c.Match;
        EXPECT_NEAR(s.GetScaleFactor(c.Display), c.Expected, 1e-5f) << c.Display.x << "x" << c.Display.y;
    }
}
