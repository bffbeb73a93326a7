/*
 * Enters the physics components in the scene's type registry, each under its class name, so that
 * scene files can refer to them by it.
 */
#include "platform/physics/components/RegisterPhysicsTypes.h"

#include "platform/physics/components/BoxCollider.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/PhysicsField.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/physics/components/SphereCollider.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::physics {

void RegisterPhysicsTypes(scene::TypeRegistry& registry) {
    registry.RegisterComponent<Rigidbody>("Rigidbody");
    // Collider itself is not registered: its DescribeShape is pure virtual, so just the concrete
    // shapes can be created.
    registry.RegisterComponent<BoxCollider>("BoxCollider");
    registry.RegisterComponent<SphereCollider>("SphereCollider");
    registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    registry.RegisterComponent<PhysicsField>("PhysicsField");
}

} // namespace platform::physics
