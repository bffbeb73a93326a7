#pragma once

// The engine's physics subsystem: it owns the physics world, moves kinematic bodies and moved
// static colliders to their transforms before each fixed step, steps the world, writes dynamic
// bodies back to their transforms, and then calls OnTriggerEnter / OnCollisionEnter on the
// active components of both objects of every pair that began touching in that step.

#include <optional>
#include <vector>

#include "platform/app/ISubsystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::scene {
class TypeRegistry;
}

namespace platform::physics {

class Collider;
class Rigidbody;

/// A ray cast hit on a scene collider.
struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    Collider* HitCollider = nullptr;
};

class PhysicsSystem final : public app::ISubsystem {
public:
    explicit PhysicsSystem(const PhysicsSettings& settings = {});
    ~PhysicsSystem() override;

    PhysicsWorld& GetWorld() { return _world; }
    const PhysicsWorld& GetWorld() const { return _world; }

    /// The closest collider along the ray within maxDistance on the layers of mask.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask = AllLayers,
                                      TriggerQuery triggers = TriggerQuery::UseSetting) const;

    void FixedStep(float fixedDeltaTime) override;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);
    void Deliver();

    PhysicsWorld _world;
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _statics;
};

} // namespace platform::physics
