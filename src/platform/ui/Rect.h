#pragma once

#include <glm/vec2.hpp>

namespace platform::ui {

/// An axis-aligned rectangle; in display pixels unless said otherwise, origin bottom-left, y up.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    glm::vec2 GetMin() const { return {X, Y}; }
    glm::vec2 GetMax() const { return {X + Width, Y + Height}; }
    glm::vec2 GetSize() const { return {Width, Height}; }
    glm::vec2 GetCenter() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    /// Inside or on the edge.
    bool Contains(glm::vec2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
    bool operator==(const Rect&) const = default;
};

} // namespace platform::ui
