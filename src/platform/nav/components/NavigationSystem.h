#pragma once

// The engine's navigation subsystem: one navigation surface (built by a NavMeshSurface component)
// and one crowd over it. After the frame's routines it moves the crowd and then each agent's
// object to where its agent stands. The surface and crowd belong to the engine, not to a level, so
// pooled agents that outlive a level keep walking once the next level builds its surface.

#include <vector>

#include "platform/app/ISubsystem.h"
#include "platform/nav/Crowd.h"

namespace platform::scene {
class TypeRegistry;
}

namespace platform::nav {

class NavMeshAgent;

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

    NavSurface _surface;
    Crowd _crowd;
    std::vector<NavMeshAgent*> _agents;
};

} // namespace platform::nav
