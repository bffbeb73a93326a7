#pragma once

// Navigation agents steered together by one Detour crowd over one surface, with local avoidance
// between agents. Agents are addressed by weak handles of our own, not by crowd slots, because a
// rebuilt surface forces the crowd to be re-created and its agents re-added: the handles, speeds,
// destinations and stopped flags survive that, and the agents carry on from where they stood.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NavSurface.h"

#ifndef __EMSCRIPTEN__
class dtCrowd;
#endif

namespace platform::nav {

struct AgentHandle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0; ///< 0 is never issued, so a default handle is null.
    bool IsNull() const { return Generation == 0; }
    friend bool operator==(AgentHandle, AgentHandle) = default;
};

/// Detour takes up to 32 directions, but its sampling pattern for 32 directions on 4 rings writes
/// past its own buffer: one fewer keeps every pattern inside it.
inline constexpr int MaxAvoidanceDivisions = 31;

/// How hard each agent searches for a velocity that keeps clear of its neighbours: it samples
/// (Divisions × Rings + 1) × Depth candidate velocities per update.
struct AvoidanceSettings {
    int Divisions = 5;         ///< directions per ring, 1..MaxAvoidanceDivisions: more is smoother and slower
    int Rings = 2;             ///< 1..4
    int Depth = 2;             ///< refinements around the best sample, 1..5
    float VelocityBias = 0.5f; ///< 0..1: how far the search centres on the velocity the agent wants
    friend bool operator==(const AvoidanceSettings&, const AvoidanceSettings&) = default;
};

struct CrowdSettings {
    int MaxAgents = 1024;
    float MaxAgentRadius = 1.0f; ///< the largest agent radius this crowd serves
    int AvoidanceDivisions = 5;  ///< sampling of the velocity search: more is smoother and slower
    int AvoidanceRings = 2;
    int AvoidanceDepth = 2;
    float AvoidanceVelocityBias = 0.5f;
};

struct AgentSettings {
    float Radius = 0.5f;
    float Height = 2.0f;
    float Speed = 3.5f;        ///< metres per second
    float Acceleration = 8.0f; ///< metres per second squared
    bool Avoidance = true;     ///< steer around other agents
    float SeparationWeight = 2.0f;
    AreaMask Areas = AllAreas; ///< areas the agent may walk on
    std::uintptr_t UserData = 0;
};

class Crowd {
public:
    /// The surface must outlive the crowd; it may be built before or after the crowd is made.
    explicit Crowd(NavSurface& surface, const CrowdSettings& settings = {});
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    /// Adds an enabled agent at the mesh point nearest to position (it stands still until given a
    /// destination). Throws std::length_error when MaxAgents are enabled.
    AgentHandle AddAgent(glm::vec3 position, const AgentSettings& settings = {});
    void RemoveAgent(AgentHandle agent);
    bool IsValid(AgentHandle agent) const;
    int GetAgentCount() const { return _agentCount; }
    std::uintptr_t GetUserData(AgentHandle agent) const;

    /// A disabled agent leaves the crowd (others no longer avoid it) and keeps its settings.
    bool IsEnabled(AgentHandle agent) const;
    void SetEnabled(AgentHandle agent, bool isEnabled);
    float GetSpeed(AgentHandle agent) const;
    void SetSpeed(AgentHandle agent, float speed);
    /// A stopped agent slows to a halt and keeps its destination; releasing it walks on.
    bool IsStopped(AgentHandle agent) const;
    void SetStopped(AgentHandle agent, bool isStopped);
    /// Sends the agent to the mesh point nearest to target; false (and no change) if none is near.
    bool SetDestination(AgentHandle agent, glm::vec3 target);
    bool HasDestination(AgentHandle agent) const;
    glm::vec3 GetDestination(AgentHandle agent) const;
    /// Places the agent at the mesh point nearest to position, keeping its destination.
    void Warp(AgentHandle agent, glm::vec3 position);
    glm::vec3 GetPosition(AgentHandle agent) const;
    glm::vec3 GetVelocity(AgentHandle agent) const;
    /// Whether the agent stands on the current mesh.
    bool IsOnMesh(AgentHandle agent) const;

    AvoidanceSettings GetAvoidance() const;
    /// Takes effect at the next update; values are clamped to their ranges.
    void SetAvoidance(const AvoidanceSettings& avoidance);

    /// Moves every enabled agent by dt seconds.
    void Update(float dt);

#ifndef __EMSCRIPTEN__
    /// The underlying crowd, for measurements against the bare library; null before the surface is built.
    dtCrowd* GetDetourCrowd() const;
#endif
    /// The agent's slot in the underlying crowd, or -1 while it is out of it.
    int GetDetourSlot(AgentHandle agent) const;

private:
    struct Agent;

    Agent& GetSlot(AgentHandle agent);
    const Agent& GetSlot(AgentHandle agent) const;
    void SyncSurface() const;
    void Rebind();
    void Place(Agent& agent);
    void Unplace(Agent& agent);
    void RequestMove(Agent& agent);
    void ApplyAvoidance();
    int FilterFor(AreaMask mask);

    NavSurface& _surface;
    CrowdSettings _settings;
#ifdef __EMSCRIPTEN__
    // The crowd lives in the browser's navigation module; what agents report is read back from it
    // once per update into _frame (per crowd slot: position, velocity, state), not per getter.
    int _crowdId = 0;
    std::vector<float> _frame;
    int _slotEnd = 0; // one past the highest slot ever placed
#else
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
#endif
    std::uint32_t _boundRevision = 0;
    std::vector<Agent> _agents;
    std::vector<std::uint32_t> _free;
    std::vector<AreaMask> _filters; // area mask of each crowd filter slot
    int _agentCount = 0;
    int _placedCount = 0;
};

} // namespace platform::nav
