/*
 * Ties a scene object to an agent in the navigation crowd. OnEnable creates the agent, and from
 * then on FollowScript carries object moves to the crowd while MoveObject carries crowd moves to
 * the object. Both share _lastPosition, the object position last agreed on, which tells a script's
 * move from the component's own. They use _system unchecked, so Bind must have succeeded before
 * they run.
 */
#include "platform/nav/components/NavMeshAgent.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace platform::nav {

NavigationSystem* NavMeshAgent::Bind() const {
    _system = GetEngine().TryGetSubsystem<NavigationSystem>();
    return _system;
}

void NavMeshAgent::Fields(scene::FieldVisitor& visitor) {
    visitor.Field("speed", _speed);
    visitor.Field("acceleration", _acceleration);
    visitor.Field("radius", _radius);
    visitor.Field("height", _height);
    visitor.Field("baseOffset", _baseOffset);
    visitor.Field("areaMask", _areaMask);
    visitor.Field("avoidance", _avoidance);
    visitor.Field("updateRotation", _updateRotation);
    visitor.Field("isStopped", _isStopped);
}

AgentSettings NavMeshAgent::MakeSettings() const {
    AgentSettings settings;
    settings.Radius = _radius;
    settings.Height = _height;
    settings.Speed = _speed;
    settings.Acceleration = _acceleration;
    settings.Avoidance = _avoidance;
    settings.Areas = static_cast<AreaMask>(_areaMask);
    // The component's address as an integer, meaningful just as long as the component lives there.
    // The default area mask of -1 above turns into 0xFFFFFFFF, which is AllAreas.
    settings.UserData = reinterpret_cast<std::uintptr_t>(this);
    return settings;
}

void NavMeshAgent::OnEnable() {
    if (!Bind()) return; // an engine without navigation: the agent stays inert
    Crowd& crowd = _system->GetCrowd();
    // The crowd works with the point on the mesh, the object sits _baseOffset above it: an object
    // at height 1.5 with offset 1 has its agent at 0.5.
    const glm::vec3 position = GetTransform().GetPosition() - glm::vec3(0.0f, _baseOffset, 0.0f);
    _handle = crowd.AddAgent(position, MakeSettings());
    if (_isStopped) crowd.SetStopped(_handle, true);
    _system->Add(*this);
    // Makes the first FollowScript see no move, so the new agent is not warped at once.
    _lastPosition = GetTransform().GetPosition();
}

void NavMeshAgent::OnDisable() {
    if (!Bind() || !_system->GetCrowd().IsValid(_handle)) return;
    _system->GetCrowd().RemoveAgent(_handle);
    _handle = {};
    _system->Remove(*this);
}

void NavMeshAgent::SetSpeed(float speed) {
    // Stored even without a crowd agent, so that the next OnEnable picks it up through
    // MakeSettings.
    _speed = speed;
    if (Bind() && _system->GetCrowd().IsValid(_handle)) _system->GetCrowd().SetSpeed(_handle, speed);
}

void NavMeshAgent::SetStopped(bool isStopped) {
    _isStopped = isStopped;
    if (Bind() && _system->GetCrowd().IsValid(_handle)) _system->GetCrowd().SetStopped(_handle, isStopped);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!Bind() || !_system->GetCrowd().IsValid(_handle)) return false;
    FollowScript(); // a placement earlier this frame counts as the start of the walk
    return _system->GetCrowd().SetDestination(_handle, target);
}

bool NavMeshAgent::HasDestination() const {
    return Bind() && _system->GetCrowd().IsValid(_handle) && _system->GetCrowd().HasDestination(_handle);
}

void NavMeshAgent::Warp(const glm::vec3& position) {
    if (!Bind() || !_system->GetCrowd().IsValid(_handle)) {
        GetTransform().SetPosition(position);
        return;
    }
    _system->GetCrowd().Warp(_handle, position - glm::vec3(0.0f, _baseOffset, 0.0f));
    // Puts the object where the crowd placed the agent, which may differ from the position asked
    // for, and records it so the next FollowScript does not warp again.
    MoveObject();
}

glm::vec3 NavMeshAgent::GetVelocity() const {
    if (!Bind() || !_system->GetCrowd().IsValid(_handle)) return glm::vec3(0.0f);
    return _system->GetCrowd().GetVelocity(_handle);
}

bool NavMeshAgent::IsOnNavMesh() const {
    return Bind() && _system->GetCrowd().IsValid(_handle) && _system->GetCrowd().IsOnMesh(_handle);
}

void NavMeshAgent::FollowScript() {
    const glm::vec3 position = GetTransform().GetPosition();
    if (position == _lastPosition) return;
    _system->GetCrowd().Warp(_handle, position - glm::vec3(0.0f, _baseOffset, 0.0f));
    // One placement warps once, even when SetDestination and LateFrame both call this in the same
    // frame.
    _lastPosition = position;
}

void NavMeshAgent::MoveObject() {
    Crowd& crowd = _system->GetCrowd();
    scene::Transform& transform = GetTransform();
    transform.SetPosition(crowd.GetPosition(_handle) + glm::vec3(0.0f, _baseOffset, 0.0f));
    if (_updateRotation) {
        const glm::vec3 velocity = crowd.GetVelocity(_handle);
        // Compares squared speed, so turning stops at 0.1 units per second or less; at a
        // standstill atan2(0, 0) would snap the object to face +z. Moving along +x gives a quarter
        // turn about y.
        if (velocity.x * velocity.x + velocity.z * velocity.z > 0.01f)
            transform.SetRotation(
                glm::angleAxis(std::atan2(velocity.x, velocity.z), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    // Read back from the transform instead of reusing the value written, because FollowScript
    // compares exactly and a rounding difference would pass for a script's move.
    _lastPosition = transform.GetPosition();
}

} // namespace platform::nav
