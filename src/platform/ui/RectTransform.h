#pragma once
// Layout of a UI rectangle inside its parent: anchors are fractions of the parent, the pivot a
// fraction of the rectangle itself, offsets and size are in canvas units (reference pixels,
// scaled by the canvas). With both anchors equal the rectangle has a fixed size placed relative
// to that anchor point; with anchors apart it stretches with the parent, `SizeDelta` then being
// how much larger than the anchored area it is.

#include "platform/ui/Rect.h"

#include <glm/vec2.hpp>

namespace platform::ui {

struct RectTransform {
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f, 0.0f}; ///< pivot's offset from the anchors' reference point
    glm::vec2 SizeDelta{100.0f, 100.0f};

    /// The rectangle inside `parent`, with canvas units turned to pixels by `scale`.
    Rect Compute(const Rect& parent, float scale = 1.0f) const;

    /// Lower-left corner relative to the lower-left anchor.
    glm::vec2 GetOffsetMin() const { return AnchoredPosition - SizeDelta * Pivot; }
    /// Upper-right corner relative to the upper-right anchor.
    glm::vec2 GetOffsetMax() const { return AnchoredPosition + SizeDelta * (glm::vec2(1.0f) - Pivot); }
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);

    /// Fills the parent exactly (anchors 0..1, no offsets).
    static RectTransform Stretch();
    /// A fixed-size rectangle at `anchor` of the parent, its pivot also there, moved by `position`.
    static RectTransform Anchored(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
};

} // namespace platform::ui
