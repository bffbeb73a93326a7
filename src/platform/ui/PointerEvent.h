#pragma once

#include <glm/vec2.hpp>

namespace platform::ui {

enum class PointerEventKind { Down, Up, Click, Drag };

struct PointerEvent {
    PointerEventKind Kind = PointerEventKind::Down;
    glm::vec2 Position{0.0f, 0.0f};      ///< display pixels, origin bottom-left
    glm::vec2 PressPosition{0.0f, 0.0f}; ///< where the pointer went down
};

} // namespace platform::ui
