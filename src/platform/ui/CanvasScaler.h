#pragma once

#include <glm/vec2.hpp>

namespace platform::ui {

/// How a canvas laid out for its reference resolution meets a display of another shape.
enum class ScreenMatchMode {
    /// Blends (in log space) between matching the width and matching the height.
    MatchWidthOrHeight = 0,
    /// The whole reference layout fits the display: a portrait layout on a taller phone matches its
    /// width, so panels sized for the reference width keep their corners and sides on screen; on
    /// a display wider than the reference it matches the height.
    Expand = 1,
};

/// Scales a canvas laid out for a reference resolution to the real display.
struct CanvasScaler {
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode Mode = ScreenMatchMode::Expand;
    float MatchWidthOrHeight = 0.0f; ///< with MatchWidthOrHeight: 0 matches width, 1 matches height

    /// Display pixels per canvas unit for a display of `displaySize` pixels.
    float GetScaleFactor(glm::vec2 displaySize) const;
};

} // namespace platform::ui
