#pragma once

// Builds the engine's navigation surface at run time from the box colliders of this object's scene
// (or of this object's subtree): solid boxes on the walkable layers are walkable geometry (their
// tops are floors), boxes on the obstacle layers are cut out of the floor. Building again replaces
// the mesh; agents carry on over the new one. The level's field also decides how hard its agents
// search around each other (a crowd of hundreds in a narrow field wants a cheaper search than a
// few in an open one), so the surface hands its avoidance settings to the crowd when it builds.

#include "platform/nav/Crowd.h"
#include "platform/nav/NavTypes.h"
#include "platform/scene/Component.h"

#include <string>

namespace platform::scene {
class MethodList;
}

namespace platform::nav {

class NavMeshSurface final : public scene::Component {
public:
    /// Builds the mesh now; when nothing can be built the reason is logged and the previous mesh stays.
    void BuildNavMesh() { (void)TryBuildNavMesh(); }
    /// The same, telling whether a new mesh was built.
    bool TryBuildNavMesh();
    /// Why the last build failed on this surface's geometry or settings; "" after a build that
    /// worked, or when there was no navigation subsystem to build in.
    const std::string& GetBuildError() const { return _buildError; }
    /// The geometry BuildNavMesh would use.
    NavBuildInput CollectGeometry() const;
    /// The surface settings BuildNavMesh would use.
    NavSurfaceSettings GetSettings() const;
    /// The agents' avoidance search that the crowd takes when this surface is built.
    const AvoidanceSettings& GetAvoidance() const { return _avoidance; }
    /// The cheaper search the crowd gives agents alone or at the back once this surface is built.
    const EasedAvoidance& GetEasedAvoidance() const { return _eased; }
    /// Both take effect at the next build.
    void SetAvoidance(const AvoidanceSettings& avoidance) { _avoidance = avoidance; }
    void SetEasedAvoidance(const EasedAvoidance& eased) { _eased = eased; }
    /// Horizontal voxel size in metres; 0 picks a third of the agent radius.
    void SetCellSize(float cellSize) { _cellSize = cellSize; }

    void Fields(scene::FieldVisitor& visitor) override;
    static void Methods(scene::MethodList& methods);

private:
    std::string _buildError;
    float _agentRadius = 0.5f;
    float _agentHeight = 2.0f;
    float _maxClimb = 0.4f;
    float _maxSlope = 45.0f;
    float _cellSize = 0.0f; // 0: chosen from the agent radius
    int _walkableLayers = -1;
    int _obstacleLayers = 0;
    int _defaultArea = WalkableArea;
    bool _collectChildren = false;
    AvoidanceSettings _avoidance;
    EasedAvoidance _eased;
};

} // namespace platform::nav
