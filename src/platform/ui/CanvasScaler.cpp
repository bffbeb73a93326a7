/*
 * Turns a display size into one scale factor, falling back to 1 when either size has a side that
 * is zero or negative.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

float CanvasScaler::GetScaleFactor(glm::vec2 displaySize) const {
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || displaySize.x <= 0.0f ||
        displaySize.y <= 0.0f)
        return 1.0f;
    const float byWidth = displaySize.x / ReferenceResolution.x;
    const float byHeight = displaySize.y / ReferenceResolution.y;
    if (Mode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // Ratios of 2 and 0.5 with a match of 0.5 have logs 1 and -1, which cancel to a factor of 1; a
    // plain average would give 1.25.
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace platform::ui
