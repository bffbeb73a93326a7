#pragma once

// The engine's navigation subsystem: one navigation surface (built by a NavMeshSurface component)
// and one crowd over it. After the frame's routines it moves the crowd and then each agent's
// object to where its agent stands. The surface and crowd belong to the engine, not to a level, so
// pooled agents that outlive a level keep walking once the next level builds its surface.
// While the trace is open and agents walk, every AgentTraceInterval frames it writes an "agents"
// event: their count and where the first AgentTraceCount stand (x, z), for tests that watch the
// game from outside (the browser test reads the trace from the page's console).

#include <cstdint>
#include <vector>

#include "platform/app/ISubsystem.h"
#include "platform/nav/Crowd.h"

namespace platform::scene {
class TypeRegistry;
}

namespace platform::nav {

class NavMeshAgent;

inline constexpr int AgentTraceInterval = 30;
inline constexpr std::size_t AgentTraceCount = 8;

class NavigationSystem final : public app::ISubsystem {
public:
    explicit NavigationSystem(const CrowdSettings& settings = {});
    ~NavigationSystem() override;

    NavSurface& GetSurface() { return _surface; }
    Crowd& GetCrowd() { return _crowd; }

    /// The closest point of the mesh on an area in mask, if one lies within maxDistance.
    std::optional<NavHit> FindNearestPoint(const glm::vec3& position, float maxDistance,
                                           AreaMask mask = AllAreas) const {
        return _surface.FindNearestPoint(position, maxDistance, mask);
    }

    void LateFrame(float deltaTime) override;

private:
    friend class NavMeshAgent;
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void TraceAgents() const;

    NavSurface _surface;
    Crowd _crowd;
    std::vector<NavMeshAgent*> _agents;
    std::uint64_t _frames = 0;
};

/// Registers NavMeshSurface and NavMeshAgent for scene files.
void RegisterNavTypes(scene::TypeRegistry& registry);

} // namespace platform::nav
