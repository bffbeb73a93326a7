/*
 * Links pointer position, value and drawing through the laid-out rectangle, so layout has to run
 * before pointer events and drawing. A press or drag becomes a fraction of the width, then a value
 * that SetValue limits, rounds and announces; Draw turns the value back into a fraction for the
 * fill and handle.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Slider::Slider(std::string name) : Element(std::move(name)) {
    RaycastTarget = true;
}

void Slider::SetValue(float value) {
    // std::clamp needs its bounds in order, so they are sorted here; a slider with MinValue 10 and
    // MaxValue 0 then works, with 10 at its left end.
    float v = std::clamp(value, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
    if (WholeNumbers) v = std::round(v);
    // Repeats end here: on a whole-number range of 0 to 10, drags at 0.31 and 0.33 of the width
    // both round to 3 and raise the event once.
    if (v == _value) return;
    // Stored before the event, so a listener calling GetValue sees the new value.
    _value = v;
    OnValueChanged.Invoke(_value);
}

float Slider::GetNormalizedValue() const {
    if (MaxValue == MinValue) return 0.0f;
    return std::clamp((_value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::OnPointer(const PointerEvent& event) {
    Element::OnPointer(event);
    if (!Interactable || (event.Kind != PointerEventKind::Down && event.Kind != PointerEventKind::Drag))
        return;
    const float t = _screenRect.Width > 0 ? (event.Position.x - _screenRect.X) / _screenRect.Width : 0.0f;
    SetValue(MinValue + std::clamp(t, 0.0f, 1.0f) * (MaxValue - MinValue));
}

void Slider::Draw(DrawContext& context) const {
    using platform::render::ImageType;
    const Rect r = _screenRect;
    const float border = 0.5f * context.Scale;
    auto alpha = [&](glm::vec4 c) { return glm::vec4(glm::vec3(c), c.a * context.Alpha); };
    const ImageType type = TrackSprite ? ImageType::Sliced : ImageType::Simple;
    context.Quads.AddImage(TrackSprite, r.GetMin(), r.GetMax(), alpha(TrackColor), type, border);
    const float t = GetNormalizedValue();
    if (t > 0.0f) {
        const glm::vec2 max{r.X + r.Width * t, r.Y + r.Height};
        context.Quads.AddImage(TrackSprite, r.GetMin(), max, alpha(FillColor), type, border);
    }
    if (ShowHandle) {
        // The handle is wider than the track is high, 32 pixels on a 20 pixel track, and is
        // centred on the value, so half of it passes the track's end at either limit.
        const float d = r.Height * 1.6f;
        const glm::vec2 c{r.X + r.Width * t, r.Y + r.Height * 0.5f};
        context.Quads.AddImage(HandleSprite, c - d * 0.5f, c + d * 0.5f, alpha(HandleColor),
                               ImageType::Simple);
    }
}

} // namespace platform::ui
