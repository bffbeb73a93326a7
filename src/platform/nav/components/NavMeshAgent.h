#pragma once

// A navigation agent as a scene component: it joins the engine's crowd while enabled, at the
// mesh point nearest its object, and moves its object along the mesh every frame. A script that
// moves the object (placing a pooled enemy) moves the agent there too.

#include "platform/nav/Crowd.h"
#include "platform/scene/Component.h"

namespace platform::nav {

class NavigationSystem;

class NavMeshAgent final : public scene::Component {
public:
    float GetSpeed() const { return _speed; }
    void SetSpeed(float speed);
    bool IsStopped() const { return _isStopped; }
    void SetStopped(bool isStopped);
    /// Sends the agent to the mesh point nearest to target; false when the agent is not in a crowd
    /// or no mesh is near the target.
    bool SetDestination(const glm::vec3& target);
    bool HasDestination() const;
    /// Moves the agent and its object to the mesh point nearest to position.
    void Warp(const glm::vec3& position);
    glm::vec3 GetVelocity() const;
    bool IsOnNavMesh() const;
    /// The agent in the crowd; null while disabled.
    AgentHandle GetHandle() const { return _handle; }

    void Fields(scene::FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    /// The engine's navigation subsystem, looked up anew so a torn-down engine is never touched.
    NavigationSystem* Bind() const;
    AgentSettings MakeSettings() const;
    void FollowScript();
    void MoveObject();

    mutable NavigationSystem* _system = nullptr;
    AgentHandle _handle;
    std::size_t _slot = SIZE_MAX;
    glm::vec3 _lastPosition{0.0f};

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    int _areaMask = -1;
    bool _avoidance = true;
    bool _updateRotation = true;
    bool _isStopped = false;
};

} // namespace platform::nav
