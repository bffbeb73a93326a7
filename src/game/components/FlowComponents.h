#pragma once
// The round flow's own records: which screens carry confetti and where the swipe hints are.

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

class Confetti;

/// On a screen's entity: that screen has a confetti effect.
struct ConfettiView {
    platform::scene::Ref<Confetti> View;
};

/// One swipe hint, on an entity of its own.
struct LearningViewRef {
    /// The moving hand.
    platform::scene::Ref<platform::scene::Transform> Transform;
    /// The hand's world position when the hint was set up: the middle of the sway.
    glm::vec3 Center{0.0f};
    platform::scene::Ref<platform::scene::GameObject> HandVisible;
    platform::scene::Ref<platform::scene::GameObject> TextVisible;
};

} // namespace game
