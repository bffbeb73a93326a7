#include "platform/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::ui::CanvasScaler;

TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
    CanvasScaler s; // reference 1080 x 1920
    const struct {
        glm::vec2 Display;
        float Match;
        float Expected;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 2400}, 0.0f, 1.0f},
        {{1080, 2400}, 1.0f, 1.25f},
        {{1080, 3840}, 0.5f, std::sqrt(2.0f)},
        {{0, 0}, 0.5f, 1.0f},
    };
    for (const auto& c : cases) {
        s.MatchWidthOrHeight = c.Match;
        EXPECT_NEAR(s.GetScaleFactor(c.Display), c.Expected, 1e-5f) << c.Display.x << "x" << c.Display.y;
    }
}
