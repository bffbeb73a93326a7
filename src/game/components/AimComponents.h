#pragma once
// The aim: the launcher, the finger's position while aiming, and the shot direction made at
// release.

#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

/// On the launcher entity: the transform that is turned to the aim and from which the target ray
/// starts.
struct Arrow {
    platform::scene::Ref<platform::scene::Transform> Direction;
};

/// Marker entity: the current round's first press has happened; aiming is allowed while it exists.
struct FirstClick {};

/// Used by no system.
struct FirstPoint {
    glm::vec3 Point;
};

/// On the aim entity: the pointer's screen position in pixels (z = 0).
struct SecondPoint {
    glm::vec3 Point;
};

/// On an entity of its own: the unit direction of a shot made at release.
struct ForceDirection {
    glm::vec3 Direction;
};

} // namespace game
