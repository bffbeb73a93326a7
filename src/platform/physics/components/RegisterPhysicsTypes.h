#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace platform::physics {

/// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and PhysicsField for scene files.
void RegisterPhysicsTypes(scene::TypeRegistry& registry);

} // namespace platform::physics
