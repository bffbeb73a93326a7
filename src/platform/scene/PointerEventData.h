#pragma once

#include <glm/vec2.hpp>

namespace platform::scene {

/// A pointer event delivered to a component: positions in display pixels, origin bottom-left.
struct PointerEventData {
    glm::vec2 Position{0.0f, 0.0f};
    glm::vec2 PressPosition{0.0f, 0.0f}; ///< where the pointer went down
};

} // namespace platform::scene
