#pragma once

#include <glm/vec3.hpp>

namespace platform::scene {
class GameObject;
class Transform;
} // namespace platform::scene

namespace platform::physics {

class Collider;
class Rigidbody;

/// The beginning of a solid contact, as seen by one of the two objects.
struct Collision {
    Collider* OtherCollider = nullptr; ///< the other party's collider; never null
    Rigidbody* OtherBody = nullptr;    ///< the other party's rigid body, or null for a static collider
    glm::vec3 Point{0.0f};             ///< a world contact point
    glm::vec3 Normal{0.0f};            ///< world normal pointing from the other party towards this object
    glm::vec3 RelativeVelocity{0.0f};  ///< this object's velocity minus the other's

    /// The other party's object: its rigid body's object, or its collider's when it has no body.
    scene::Transform& GetTransform() const;
    scene::GameObject& GetGameObject() const;
};

} // namespace platform::physics
