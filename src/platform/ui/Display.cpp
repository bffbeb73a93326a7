/*
 * Derives orientation and the usable rectangle from a pixel size, reads a simulated safe area from
 * text, and turns such a rectangle into anchor fractions. The parser does not know the display
 * size, so it checks only signs; clipping happens on each GetSafeArea call and so follows a later
 * resize.
 */
#include "platform/ui/Display.h"

#include "platform/text/Chars.h"

#include <algorithm>
#include <charconv>

namespace platform::ui {

ScreenOrientation Display::GetOrientation() const {
    return _size.y >= _size.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

Rect Display::GetSafeArea() const {
    const Rect full{0.0f, 0.0f, static_cast<float>(_size.x), static_cast<float>(_size.y)};
    if (!_safeArea) return full;
    const float x0 = std::clamp(_safeArea->X, 0.0f, full.Width),
                y0 = std::clamp(_safeArea->Y, 0.0f, full.Height);
    // Using x0 as the lower bound keeps the width from going negative: on a display 1080 wide, X
    // 1000 with width 200 is cut to 80, and X 1200 gives width 0.
    const float x1 = std::clamp(_safeArea->X + _safeArea->Width, x0, full.Width);
    const float y1 = std::clamp(_safeArea->Y + _safeArea->Height, y0, full.Height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool ParseSafeArea(std::string_view text, Rect& area, std::string& error) {
    float values[4] = {0, 0, 0, 0};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) {
        auto [next, ec] = platform::text::FromChars(p, end, values[i]);
        // The first three numbers must end at a comma and the fourth at the end of the text, so
        // "1,2,3" and "1,2,3,4x" both fail. The comparison with end comes first because end itself
        // must not be read.
        ok = ec == std::errc() && (i == 3 ? next == end : (next != end && *next == ','));
        p = next + (i == 3 ? 0 : 1);
    }
    if (!ok || values[2] <= 0.0f || values[3] <= 0.0f || values[0] < 0.0f || values[1] < 0.0f) {
        error = "--safe-area: expected X,Y,WIDTH,HEIGHT in display pixels (origin bottom-left), e.g. "
                "0,102,1080,1716, got '" +
                std::string(text) + "'";
        return false;
    }
    area = {values[0], values[1], values[2], values[3]};
    return true;
}

void ComputeSafeAreaAnchors(Rect r, glm::ivec2 displaySize, bool conformX, bool conformY,
                            glm::vec2& anchorMin, glm::vec2& anchorMax) {
    // A side counts as at least 1 pixel, so an empty display does not divide by zero below.
    const float w = static_cast<float>(std::max(displaySize.x, 1));
    const float h = static_cast<float>(std::max(displaySize.y, 1));
    if (!conformX) {
        r.X = 0;
        r.Width = w;
    }
    if (!conformY) {
        r.Y = 0;
        r.Height = h;
    }
    // For 0,102,1080,1716 on 1080 x 1920 the y anchors are 102/1920 = 0.053 and 1818/1920 = 0.947.
    anchorMin = {r.X / w, r.Y / h};
    anchorMax = {(r.X + r.Width) / w, (r.Y + r.Height) / h};
}

} // namespace platform::ui
