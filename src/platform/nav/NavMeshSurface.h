#pragma once

// Builds the engine's navigation surface at run time from the box colliders of this object's scene
// (or of this object's subtree): solid boxes on the walkable layers are walkable geometry (their
// tops are floors), boxes on the obstacle layers are cut out of the floor. Building again replaces
// the mesh; agents carry on over the new one.

#include "platform/nav/NavTypes.h"
#include "platform/scene/Component.h"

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
    /// The geometry BuildNavMesh would use.
    NavBuildInput CollectGeometry() const;

    void Fields(scene::FieldVisitor& visitor) override;
    static void Methods(scene::MethodList& methods);

private:
    float _agentRadius = 0.5f;
    float _agentHeight = 2.0f;
    float _maxClimb = 0.4f;
    float _maxSlope = 45.0f;
    float _cellSize = 0.0f; // 0: chosen from the agent radius
    int _walkableLayers = -1;
    int _obstacleLayers = 0;
    int _defaultArea = WalkableArea;
    bool _collectChildren = false;
};

} // namespace platform::nav
