#pragma once
// What the game shows of an event, beside what the event does.

#include "platform/render/components/TextMesh.h"
#include "platform/scene/Color.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

/// On a gate or pad: the "+N" that pops up over it when it multiplies, and its colour.
struct MultiplyLabel {
    platform::scene::Ref<platform::render::components::TextMesh> Label;
    platform::scene::Ref<platform::scene::Transform> Transform; ///< the label's, under the multiplier
    glm::vec3 Rest{0.0f};                                       ///< local place while not rising
    platform::scene::Color Tint{1.0f, 1.0f, 1.0f, 1.0f};        ///< the multiplier's colour
    float Age = -1.0f;                                          ///< seconds shown; below 0 hidden
};

} // namespace game
