/*
 * Converts between the stored form of a layout, AnchoredPosition and SizeDelta, and its corners.
 * The corner offsets are derived from both fields, so moving one corner means solving for both
 * again.
 */
#include "platform/ui/RectTransform.h"

namespace platform::ui {

Rect RectTransform::Compute(const Rect& parent, float scale) const {
    const glm::vec2 parentMin = parent.GetMin(), parentSize = parent.GetSize();
    const glm::vec2 anchorMin = parentMin + parentSize * AnchorMin;
    const glm::vec2 anchorMax = parentMin + parentSize * AnchorMax;
    // Only offsets are scaled, as the parent is already in pixels. A parent 1000 wide at x 0,
    // anchors 0 and 1, centre pivot, SizeDelta -40 and scale 2 give offsets 20 and -20, so x runs
    // from 40 to 960.
    const glm::vec2 min = anchorMin + GetOffsetMin() * scale;
    const glm::vec2 max = anchorMax + GetOffsetMax() * scale;
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Keep the upper-right corner where it is.
    const glm::vec2 offsetMax = GetOffsetMax();
    SizeDelta = offsetMax - offset;
    // Inverts GetOffsetMin, so it needs the new SizeDelta from the line above.
    AnchoredPosition = offset + SizeDelta * Pivot;
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    // Read before SizeDelta changes, or the lower-left corner would move too.
    const glm::vec2 offsetMin = GetOffsetMin();
    SizeDelta = offset - offsetMin;
    AnchoredPosition = offsetMin + SizeDelta * Pivot;
}

RectTransform RectTransform::Stretch() {
    RectTransform r;
    r.AnchorMin = {0.0f, 0.0f};
    r.AnchorMax = {1.0f, 1.0f};
    r.SizeDelta = {0.0f, 0.0f};
    return r;
}

RectTransform RectTransform::Anchored(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    RectTransform r;
    r.AnchorMin = r.AnchorMax = r.Pivot = anchor;
    r.SizeDelta = size;
    r.AnchoredPosition = position;
    return r;
}

} // namespace platform::ui
