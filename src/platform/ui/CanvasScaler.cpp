#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

float CanvasScaler::GetScaleFactor(glm::vec2 displaySize) const {
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || displaySize.x <= 0.0f ||
        displaySize.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(displaySize.x / ReferenceResolution.x);
    const float logHeight = std::log2(displaySize.y / ReferenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace platform::ui
