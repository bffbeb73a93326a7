/*
 * Turns pointer events into a held flag and a click, then picks the drawn colour and rectangle
 * from that flag and Interactable.
 */
#include "platform/ui/Button.h"

namespace platform::ui {

Button::Button(std::string name) : Image(std::move(name)) {}

void Button::OnPointer(const PointerEvent& event) {
    Element::OnPointer(event);
    switch (event.Kind) {
    case PointerEventKind::Down:
        // A press that starts while the button is not interactable never counts as held.
        _pressed = Interactable;
        break;
    case PointerEventKind::Up:
        _pressed = false;
        break;
    case PointerEventKind::Click:
        if (Interactable) OnClick.Invoke();
        break;
    case PointerEventKind::Drag:
        break;
    }
}

glm::vec4 Button::GetDrawColor() const {
    if (!Interactable) return Color * DisabledTint;
    if (_pressed) return {glm::vec3(Color) * PressedTint, Color.a};
    return Color;
}

Rect Button::GetDrawRect() const {
    if (!_pressed) return _screenRect;
    // Shrinks about the centre: 100 by 50 at 0.96 gives 96 by 48, inset by 2 and 1.
    const glm::vec2 size = _screenRect.GetSize() * PressedScale;
    const glm::vec2 min = _screenRect.GetCenter() - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

} // namespace platform::ui
