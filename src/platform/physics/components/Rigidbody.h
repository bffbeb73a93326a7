#pragma once

// A rigid body as a scene component. Kinematic bodies follow their transform at every fixed step;
// dynamic bodies write their pose back to it after the step, and a script that moves a dynamic
// body's transform teleports the body.

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace platform::physics {

class Collider;
class PhysicsSystem;

class Rigidbody final : public scene::Component {
public:
    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    /// Force (continuous over the next fixed step) or impulse at the centre of mass; a kinematic
    /// body ignores both.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    float GetMass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);
    bool GetUseGravity() const { return _useGravity; }
    /// World position of the body as last simulated (the transform's, before the first step).
    glm::vec3 GetPosition() const;
    /// The body in the physics world; null until the component is first enabled.
    BodyHandle GetHandle() const { return _handle; }
    /// The collider shaping this body, or null.
    Collider* TryGetCollider() const { return _collider; }

    void Fields(scene::FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class PhysicsSystem;

    /// Creates the body if it does not exist yet; false without a physics system.
    bool EnsureBody();
    /// The engine's physics subsystem, looked up anew so a torn-down engine is never touched.
    PhysicsSystem* Bind() const;
    void PushPose();
    void PullPose();

    mutable PhysicsSystem* _system = nullptr;
    BodyHandle _handle;
    Collider* _collider = nullptr;
    std::size_t _slot = SIZE_MAX; // place in the system's list of enabled bodies
    glm::vec3 _lastPosition{0.0f};
    glm::quat _lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _pulledPosition{0.0f}; // the body's pose written at the last pull
    glm::quat _pulledRotation{0.0f, 0.0f, 0.0f, 0.0f};

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _freezeRotation = false;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
};

} // namespace platform::physics
