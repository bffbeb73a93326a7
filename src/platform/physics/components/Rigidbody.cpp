#include "platform/physics/components/Rigidbody.h"

#include <stdexcept>

#include "platform/app/Engine.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace platform::physics {

PhysicsSystem* Rigidbody::Bind() const {
    // A body in the system's list has a live system: the system forgets its bodies when it goes.
    // Hundreds of enemies ask for their position every frame, so that case skips the lookup.
    if (_slot != SIZE_MAX) return _system;
    _system = GetEngine().TryGetSubsystem<PhysicsSystem>();
    return _system;
}

void Rigidbody::Fields(scene::FieldVisitor& visitor) {
    visitor.Field("mass", _mass);
    visitor.Field("isKinematic", _isKinematic);
    visitor.Field("useGravity", _useGravity);
    visitor.Field("freezeRotation", _freezeRotation);
    visitor.Field("drag", _drag);
    visitor.Field("angularDrag", _angularDrag);
}

bool Rigidbody::EnsureBody() {
    if (!Bind()) return false;
    if (_system->GetWorld().IsValid(_handle)) return true;
    const scene::Transform& transform = GetTransform();
    BodySettings settings;
    settings.Position = transform.GetPosition();
    settings.Rotation = transform.GetRotation();
    settings.Mass = _mass > 0.0f ? _mass : 1e-3f;
    settings.IsKinematic = _isKinematic;
    settings.UseGravity = _useGravity;
    settings.FreezeRotation = _freezeRotation;
    settings.LinearDamping = _drag;
    settings.AngularDamping = _angularDrag;
    settings.UserData = reinterpret_cast<std::uintptr_t>(this);
    _handle = _system->GetWorld().CreateBody(settings);
    _system->GetWorld().SetActive(_handle, false); // OnEnable activates it
    _lastPosition = settings.Position;
    _lastRotation = settings.Rotation;
    return true;
}

void Rigidbody::OnEnable() {
    if (!EnsureBody()) return;
    PhysicsWorld& world = _system->GetWorld();
    // A body added next to an existing static collider takes that collider as its shape.
    if (!_collider) {
        if (Collider* collider = GetGameObject().TryGetComponent<Collider>();
            collider && !collider->_body && world.IsValid(collider->_handle))
            collider->Rebuild();
    }
    const glm::vec3 position = GetTransform().GetPosition();
    const glm::quat rotation = GetTransform().GetRotation();
    world.SetPose(_handle, position, rotation);
    _lastPosition = position;
    _lastRotation = rotation;
    world.SetActive(_handle, true);
    _system->Add(*this);
}

void Rigidbody::OnDisable() {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return;
    _system->GetWorld().SetActive(_handle, false);
    _system->Remove(*this);
}

void Rigidbody::OnDestroy() {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return;
    if (_slot != SIZE_MAX) _system->Remove(*this);
    Collider* collider = _collider;
    _collider = nullptr;
    _system->GetWorld().DestroyBody(_handle); // the collider stays behind as a static one
    _handle = {};
    if (collider) {
        collider->_body = nullptr;
        collider->_lastPosition = collider->GetTransform().GetPosition();
        collider->_lastRotation = collider->GetTransform().GetRotation();
        if (collider->IsActiveAndEnabled()) _system->AddStatic(*collider);
    }
}

glm::vec3 Rigidbody::GetVelocity() const {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return glm::vec3(0.0f);
    return _system->GetWorld().GetVelocity(_handle);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (EnsureBody()) _system->GetWorld().SetVelocity(_handle, velocity);
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return glm::vec3(0.0f);
    return _system->GetWorld().GetAngularVelocity(_handle);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (EnsureBody()) _system->GetWorld().SetAngularVelocity(_handle, velocity);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) return; // a kinematic body takes no force
    if (EnsureBody()) _system->GetWorld().AddForce(_handle, force, mode);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f)) throw std::invalid_argument("rigid body mass must be positive");
    _mass = mass;
    if (Bind() && _system->GetWorld().IsValid(_handle)) _system->GetWorld().SetMass(_handle, mass);
}

void Rigidbody::SetKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return;
    _system->GetWorld().SetKinematic(_handle, isKinematic);
    _lastPosition = _system->GetWorld().GetPosition(_handle);
    _lastRotation = _system->GetWorld().GetRotation(_handle);
}

glm::vec3 Rigidbody::GetPosition() const {
    if (!Bind() || !_system->GetWorld().IsValid(_handle)) return GetTransform().GetPosition();
    // A kinematic body is where it was last told to go, which is what was last sent to it.
    if (_isKinematic && _slot != SIZE_MAX) return _lastPosition;
    return _system->GetWorld().GetPosition(_handle);
}

void Rigidbody::PushPose() {
    scene::Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    // Only a moved transform is sent on: a kinematic body moves to it during the step, a dynamic
    // one is teleported (a script moved it). Re-posing hundreds of resting agents costs a step.
    if (position != _lastPosition || rotation != _lastRotation)
        _system->GetWorld().SetPose(_handle, position, rotation);
    _lastPosition = position;
    _lastRotation = rotation;
}

void Rigidbody::PullPose() {
    if (_isKinematic) return;
    scene::Transform& transform = GetTransform();
    glm::vec3 position;
    glm::quat rotation;
    _system->GetWorld().GetPose(_handle, position, rotation);
    // A body at rest (a fallen enemy asleep on the floor) leaves its transform and what lies below
    // it as they are, unless something moved the transform since the step began (a parent pulled
    // before it): PushPose left _last* at what the transform held then.
    if (position == _pulledPosition && rotation == _pulledRotation &&
        transform.GetPosition() == _lastPosition && transform.GetRotation() == _lastRotation)
        return;
    _pulledPosition = position;
    _pulledRotation = rotation;
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    // The transform may round the pose (a parent's matrix); compare against what it now reports.
    _lastPosition = transform.GetPosition();
    _lastRotation = transform.GetRotation();
}

} // namespace platform::physics
