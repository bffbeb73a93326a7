/*
 * Turns a collider component's fields and its object's world scale into a collider in the physics
 * world, and keeps that collider up to date. OnEnable makes it on first use through Create, which
 * asks DescribeShape for the shape and then either attaches it to the object's Rigidbody or lists
 * it with the PhysicsSystem as static. Setters for surface values and the trigger flag write
 * straight to the live collider, while centre and shape changes go through Rebuild. Before the
 * first enable the handle is not valid, so setters just store the field and Create reads it later.
 */
#include "platform/physics/components/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/physics/components/BoxCollider.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Collision.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/physics/components/SphereCollider.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace platform::physics {

scene::Transform& Collision::GetTransform() const {
    return OtherBody ? OtherBody->GetTransform() : OtherCollider->GetTransform();
}

scene::GameObject& Collision::GetGameObject() const {
    return GetTransform().GetGameObject();
}

// Callers test the result and then use _system directly, so this refresh has to come before such a
// use.
PhysicsSystem* Collider::Bind() const {
    _system = GetEngine().TryGetSubsystem<PhysicsSystem>();
    return _system;
}

void Collider::Fields(scene::FieldVisitor& visitor) {
    visitor.Field("isTrigger", _isTrigger);
    visitor.Field("center", _center);
    visitor.Field("bounciness", _bounciness);
    visitor.Field("friction", _friction);
}

void Collider::SetTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    if (Bind() && _system->GetWorld().IsValid(_handle)) _system->GetWorld().SetTrigger(_handle, isTrigger);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    Rebuild();
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    if (Bind() && _system->GetWorld().IsValid(_handle))
        _system->GetWorld().SetBounciness(_handle, bounciness);
}

void Collider::SetFriction(float friction) {
    _friction = friction;
    if (Bind() && _system->GetWorld().IsValid(_handle)) _system->GetWorld().SetFriction(_handle, friction);
}

glm::vec3 Collider::GetWorldCenter() const {
    if (Bind() && _system->GetWorld().IsValid(_handle)) return _system->GetWorld().GetPosition(_handle);
    return GetTransform().TransformPoint(_center);
}

void Collider::OnEnable() {
    if (!Bind()) return; // an engine without physics: the collider stays inert
    if (!_system->GetWorld().IsValid(_handle)) {
        Create();
    } else {
        // A pooled object may have changed layer or tag while it was inactive.
        PhysicsWorld& world = _system->GetWorld();
        // Clamped as in Create: an object layer of -1 counts as 0, the value Create handed over,
        // so it causes no SetLayer call.
        const int layer = std::clamp(GetGameObject().GetLayer(), 0, LayerCount - 1);
        if (world.GetLayer(_handle) != layer) world.SetLayer(_handle, layer);
        if (world.GetTag(_handle) != GetGameObject().GetTag())
            world.SetTag(_handle, GetGameObject().GetTag());
        world.SetEnabled(_handle, true);
        // A collider that shapes a body moves with it; one without a body must be listed for
        // FixedStep to follow its transform.
        if (!_body) _system->AddStatic(*this);
    }
}

void Collider::OnDisable() {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return;
    _system->GetWorld().SetEnabled(_handle, false);
    if (!_body) _system->RemoveStatic(*this);
}

void Collider::OnDestroy() {
    Release();
}

void Collider::Create() {
    PhysicsWorld& world = _system->GetWorld();
    const scene::Transform& transform = GetTransform();
    // A mirrored axis has a negative scale, but extents need its magnitude: -2 sizes the shape
    // like 2.
    const glm::vec3 scale = glm::abs(transform.GetLossyScale());
    ColliderSettings settings;
    DescribeShape(settings, scale);
    settings.Center = _center * scale;
    settings.Position = transform.GetPosition();
    settings.Rotation = transform.GetRotation();
    settings.IsEnabled = IsActiveAndEnabled();
    settings.IsTrigger = _isTrigger;
    settings.Bounciness = _bounciness;
    settings.Friction = _friction;
    settings.Layer = std::clamp(GetGameObject().GetLayer(), 0, LayerCount - 1);
    settings.Tag = GetGameObject().GetTag();
    // Event delivery and ray casts cast this value back to Collider*, so it has to be the base
    // class pointer.
    settings.UserData = reinterpret_cast<std::uintptr_t>(this);

    // One collider shapes a body; a second collider on the same object stays static.
    Rigidbody* body = GetGameObject().TryGetComponent<Rigidbody>();
    // EnsureBody creates a body for a Rigidbody that was not enabled yet, so the two components
    // can be enabled in either order.
    if (body && !body->_collider && body->EnsureBody()) {
        settings.Body = body->_handle;
        _handle = world.CreateCollider(settings);
        _body = body;
        body->_collider = this;
    } else {
        _handle = world.CreateCollider(settings);
        _body = nullptr;
        // Remembering the created pose keeps FollowTransform quiet until the transform differs
        // from it.
        _lastPosition = settings.Position;
        _lastRotation = settings.Rotation;
        if (settings.IsEnabled) _system->AddStatic(*this);
    }
}

void Collider::Release() {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return;
    // Both ends of the link are cut, because Create takes a body only while its _collider is null;
    // otherwise a rebuilt collider would come back as static.
    if (_body) {
        _body->_collider = nullptr;
        _body = nullptr;
    } else {
        _system->RemoveStatic(*this);
    }
    _system->GetWorld().DestroyCollider(_handle);
    _handle = {};
}

// The handle changes here, so a copy taken earlier from GetHandle goes stale. Rigidbody::OnEnable
// also calls this to turn a static collider into the shape of its new body.
void Collider::Rebuild() {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return;
    Release();
    Create();
}

// Called for colliders in the system's static list, which they join with _system bound and a valid
// handle, so neither is checked again.
void Collider::FollowTransform() {
    const scene::Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    if (position == _lastPosition && rotation == _lastRotation) return;
    _lastPosition = position;
    _lastRotation = rotation;
    _system->GetWorld().SetPose(_handle, position, rotation);
}

void BoxCollider::Fields(scene::FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("size", _size);
}

void BoxCollider::DescribeShape(ColliderSettings& settings, const glm::vec3& scale) const {
    settings.Shape = ShapeKind::Box;
    // The floor keeps a zero extent from giving a flat box: size (2, 0, 1) at scale (3, 1, 1)
    // becomes (6, 0.001, 1).
    settings.Size = glm::max(glm::abs(_size) * scale, glm::vec3(1e-3f));
}

void SphereCollider::Fields(scene::FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("radius", _radius);
}

void SphereCollider::DescribeShape(ColliderSettings& settings, const glm::vec3& scale) const {
    settings.Shape = ShapeKind::Sphere;
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives
    // 1.5.
    settings.Radius = std::max(std::abs(_radius) * std::max({scale.x, scale.y, scale.z}), 1e-3f);
}

void CapsuleCollider::Fields(scene::FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("radius", _radius);
    visitor.Field("height", _height);
}

void CapsuleCollider::DescribeShape(ColliderSettings& settings, const glm::vec3& scale) const {
    settings.Shape = ShapeKind::Capsule;
    settings.Radius = std::max(std::abs(_radius) * std::max(scale.x, scale.z), 1e-3f);
    // The height includes both caps, so it cannot be below two radii. Radius 0.5 and height 2 at
    // scale (3, 1, 1) give radius 1.5 and a height raised from 2 to 3.
    settings.Height = std::max(std::abs(_height) * scale.y, 2.0f * settings.Radius);
}

} // namespace platform::physics
