#pragma once

#include <glm/vec2.hpp>

namespace platform::ui {

/// Scales a canvas laid out for a reference resolution to the real display: the factor blends
/// (in log space) between matching the width and matching the height, so a layout for
/// 1080 x 1920 keeps its proportions on taller or wider phones.
struct CanvasScaler {
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    float MatchWidthOrHeight = 0.5f; ///< 0 matches width, 1 matches height

    /// Display pixels per canvas unit for a display of `displaySize` pixels.
    float GetScaleFactor(glm::vec2 displaySize) const;
};

} // namespace platform::ui
