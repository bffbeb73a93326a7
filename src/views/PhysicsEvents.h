#pragma once
// Contacts and trigger overlaps as one-frame components on the reporting object's entity, naming
// the entity of the other object, so game systems react with ordinary filters.

#include "platform/ecs/Entity.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/scene/Object.h"
#include "views/Contact.h"

namespace views {

/// The most recent solid contact that began on the reporting object in this frame.
struct Collidied {
    Contact Collision;
    /// The other object's entity, or the null handle.
    ecs::Entity Other;
};

/// The most recent trigger overlap that began on the reporting object in this frame.
struct Triggered {
    /// The other party's collider (the one that entered, or the trigger that was entered).
    platform::scene::Ref<platform::physics::Collider> Collider;
    /// The other object's entity, or the null handle.
    ecs::Entity Other;
};

/// The rigid body of an entity's object.
struct RigidbodyComponent {
    platform::scene::Ref<platform::physics::Rigidbody> Rigidbody;
};

/// The entity of `object` or of its nearest ancestor that has one; the null handle otherwise.
ecs::Entity FindEntityUpwards(const platform::scene::GameObject& object);

} // namespace views
