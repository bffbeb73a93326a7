#pragma once

#include "platform/physics/components/Collider.h"
#include "platform/physics/components/Collision.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/scene/Object.h"

#include <glm/vec3.hpp>

namespace platform::scene {
class GameObject;
class Transform;
} // namespace platform::scene

namespace views {

/// A solid contact that began, as the reporting object saw it. The other party is held weakly:
/// the record may be read frames after the contact (the physics provider may run in the fixed
/// step), when that party may be gone, and a gone party reads as absent.
struct Contact {
    /// The other party's collider; unset once it is destroyed.
    platform::scene::Ref<platform::physics::Collider> OtherCollider;
    /// The other party's rigid body; never set for a static collider.
    platform::scene::Ref<platform::physics::Rigidbody> OtherBody;
    glm::vec3 Point{0.0f};            ///< a world contact point
    glm::vec3 Normal{0.0f};           ///< world normal pointing from the other party towards this object
    glm::vec3 RelativeVelocity{0.0f}; ///< this object's velocity minus the other's

    /// The record of `collision`, taken while its parties are known to exist.
    static Contact From(const platform::physics::Collision& collision);

    /// The other party's object (its rigid body's object, or its collider's when it has no body),
    /// or nullptr once that object is destroyed.
    platform::scene::GameObject* TryGetGameObject() const;
    platform::scene::Transform* TryGetTransform() const;

private:
    platform::scene::Ref<platform::scene::GameObject> _object;
};

} // namespace views
