#pragma once

// Colliders as scene components. A collider on an object with a Rigidbody shapes that body;
// otherwise it is static and follows its transform when a script moves it (a gate swinging on a
// tween). The shape is made from the component's fields and the object's world scale when the
// collider is first enabled; changing a shape field rebuilds it.

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace platform::physics {

class PhysicsSystem;
class Rigidbody;

class Collider : public scene::Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    const glm::vec3& GetCenter() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float GetBounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);
    float GetFriction() const { return _friction; }
    void SetFriction(float friction);

    /// The rigid body this collider shapes, or null for a static collider.
    Rigidbody* TryGetAttachedRigidbody() const { return _body; }
    /// The collider in the physics world; null until the collider is first enabled.
    ColliderHandle GetHandle() const { return _handle; }
    /// World position of the shape's centre.
    glm::vec3 GetWorldCenter() const;

    void Fields(scene::FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Fills the shape of the settings for an object of the given world scale.
    virtual void DescribeShape(ColliderSettings& settings, const glm::vec3& scale) const = 0;
    /// Re-creates the collider after a shape field changed.
    void Rebuild();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    /// The engine's physics subsystem, looked up anew so a torn-down engine is never touched.
    PhysicsSystem* Bind() const;
    void Create();
    void Release();
    void FollowTransform();

    mutable PhysicsSystem* _system = nullptr;
    ColliderHandle _handle;
    Rigidbody* _body = nullptr;
    std::size_t _staticSlot = SIZE_MAX; // place in the system's list of static colliders
    glm::vec3 _lastPosition{0.0f};
    glm::quat _lastRotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    float _bounciness = 0.0f;
    float _friction = 0.6f;
};

} // namespace platform::physics
