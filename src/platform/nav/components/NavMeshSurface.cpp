/*
 * Turns box colliders into build input for the navigation subsystem's surface and reports how the
 * build went. TryBuildNavMesh drives it: it clears the last error, looks up the subsystem,
 * collects the boxes, hands over the agent settings and builds, and touches the crowd's avoidance
 * only once the build has returned. A standard exception on that path ends here as a log line, a
 * stored message and a false result. The values that Fields exposes are read at build time, so a
 * change to one shows at the next build.
 */
#include "platform/nav/components/NavMeshSurface.h"

#include "platform/log/Log.h"

#include "platform/app/Engine.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/physics/components/BoxCollider.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::nav {

void NavMeshSurface::Fields(scene::FieldVisitor& visitor) {
    visitor.Field("agentRadius", _agentRadius);
    visitor.Field("agentHeight", _agentHeight);
    visitor.Field("maxClimb", _maxClimb);
    visitor.Field("maxSlope", _maxSlope);
    visitor.Field("cellSize", _cellSize);
    visitor.Field("walkableLayers", _walkableLayers);
    visitor.Field("obstacleLayers", _obstacleLayers);
    visitor.Field("defaultArea", _defaultArea);
    visitor.Field("collectChildren", _collectChildren);
    // These ranges agree with the limits to which the browser crowd clamps the same values, so a
    // number kept inside them reaches the avoidance search unchanged.
    visitor.Field("avoidanceDivisions", _avoidance.Divisions, scene::FieldRange{1, MaxAvoidanceDivisions});
    visitor.Field("avoidanceRings", _avoidance.Rings, scene::FieldRange{1, 4});
    visitor.Field("avoidanceDepth", _avoidance.Depth, scene::FieldRange{1, 5});
    visitor.Field("avoidanceVelocityBias", _avoidance.VelocityBias, scene::FieldRange{0, 1});
    visitor.Field("easedAvoidance", _eased.Enabled);
    visitor.Field("easedDivisions", _eased.Search.Divisions, scene::FieldRange{1, MaxAvoidanceDivisions});
    visitor.Field("easedRings", _eased.Search.Rings, scene::FieldRange{1, 4});
    visitor.Field("easedDepth", _eased.Search.Depth, scene::FieldRange{1, 5});
    visitor.Field("easedVelocityBias", _eased.Search.VelocityBias, scene::FieldRange{0, 1});
    visitor.Field("easedReach", _eased.Reach, scene::FieldRange{0, 100});
}

void NavMeshSurface::Methods(scene::MethodList& methods) {
    methods.Add("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

NavBuildInput NavMeshSurface::CollectGeometry() const {
    std::vector<physics::BoxCollider*> boxes;
    if (_collectChildren) {
        GetGameObject().GetComponentsInChildren(boxes);
    } else {
        for (scene::GameObject* root : GetGameObject().GetScene().GetRootObjects())
            root->GetComponentsInChildren(boxes);
    }
    NavBuildInput input;
    for (const physics::BoxCollider* box : boxes) {
        if (box->IsTrigger() || !box->IsEnabled()) continue;
        // Things that move under physics (balls, released pieces) are no part of the ground.
        if (const physics::Rigidbody* body = box->TryGetAttachedRigidbody(); body && !body->IsKinematic())
            continue;
        const scene::Transform& transform = box->GetTransform();
        NavBox shape;
        shape.Center = transform.TransformPoint(box->GetCenter());
        // A mirrored object has a negative scale, so the absolute value keeps the size positive: a
        // size of 2 scaled by -1.5 gives 3.
        shape.Size = glm::abs(box->GetSize() * transform.GetLossyScale());
        shape.Rotation = transform.GetRotation();
        shape.Area = _defaultArea;
        const int layer = box->GetGameObject().GetLayer();
        // A layer outside 0..31 has no bit in a 32-bit mask, and shifting by it would be
        // undefined. It gets an empty bit, so its box joins neither list.
        const auto bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
        // Obstacles are tested first, so a box whose layer is in both masks only carves. With the
        // default walkable mask of -1, every layer counts as walkable until it is named here.
        if (static_cast<unsigned>(_obstacleLayers) & bit)
            input.Obstacles.push_back(shape);
        else if (static_cast<unsigned>(_walkableLayers) & bit)
            input.AddWalkableBox(shape);
    }
    return input;
}

NavSurfaceSettings NavMeshSurface::GetSettings() const {
    NavSurfaceSettings settings;
    settings.AgentRadius = _agentRadius;
    settings.AgentHeight = _agentHeight;
    settings.MaxClimb = _maxClimb;
    settings.MaxSlope = _maxSlope;
    settings.CellSize = _cellSize;
    return settings;
}

bool NavMeshSurface::TryBuildNavMesh() {
    _buildError.clear();
    auto* system = GetEngine().TryGetSubsystem<NavigationSystem>();
    if (!system) {
        platform::log::Log::Error("navigation surface on \"{}\": the engine has no navigation subsystem",
                                  GetGameObject().GetName());
        return false;
    }
    try {
        const NavBuildInput input = CollectGeometry();
        // The surface reads its stored settings inside Build, so they must be in place before it.
        system->GetSurface().SetSettings(GetSettings());
        system->GetSurface().Build(input);
        system->GetCrowd().SetAvoidance(_avoidance);
        system->GetCrowd().SetEasedAvoidance(_eased);
        return true;
    } catch (const std::exception& e) {
        _buildError = e.what();
        platform::log::Log::Error("navigation surface on \"{}\": {}", GetGameObject().GetName(), e.what());
        return false;
    }
}

} // namespace platform::nav
