#pragma once

// The browser build's navigation runs in a separate WebAssembly module (the navigation library
// built for the browser), loaded by the page before main. These functions are the JavaScript glue
// in web/nav/bx_nav.js: they only copy arguments into that module's memory, call the library and
// copy results back. Objects there are named by small positive ids; 0 is never an id.
//
// Crossings are kept few: surfaces and agents change on events, and a frame makes one call,
// bx_nav_crowd_update, which steps the crowd and reads every agent back at once.

#include <cstdint>

namespace platform::nav::web {

/// What bx_nav_build reads from its config array, in this order.
enum BuildConfig : int {
    CellSize,
    CellHeight,
    SlopeAngle,
    WalkableHeight, // in cells, like all the integer entries
    WalkableClimb,
    WalkableRadius,
    MaxEdgeLength,
    MaxSimplificationError,
    MinRegionArea,
    MergeRegionArea,
    MaxVertsPerPoly,
    DetailSampleDistance,
    DetailSampleMaxError,
    GridWidth,
    GridHeight,
    BoundsMinX,
    BoundsMinY,
    BoundsMinZ,
    BoundsMaxX,
    BoundsMaxY,
    BoundsMaxZ,
    AgentHeightMetres,
    AgentRadiusMetres,
    MaxClimbMetres,
    BuildConfigSize
};

/// Each obstacle is its footprint (four corners, x y z each), then the height range it carves.
inline constexpr int ObstacleFloats = 14;

/// What bx_nav_agent_add reads from its params array, in this order.
enum AgentParam : int {
    Radius,
    Height,
    MaxAcceleration,
    MaxSpeed,
    CollisionQueryRange,
    PathOptimizationRange,
    SeparationWeight,
    UpdateFlags,
    AvoidanceType,
    FilterType,
    AgentParamSize
};

/// What bx_nav_crowd_update writes per crowd slot.
enum SlotState : int {
    PositionX,
    PositionY,
    PositionZ,
    VelocityX,
    VelocityY,
    VelocityZ,
    Walking,
    SlotFloats
};

/// The ways a build fails, as negative results of bx_nav_build; NavSurfaceWeb.cpp names them.
enum BuildFailure : int {
    NoModule = 1,
    Heightfield,
    Rasterising,
    CompactHeightfield,
    Eroding,
    DistanceField,
    Regions,
    Contours,
    PolygonMesh,
    DetailMesh,
    NoWalkableArea,
    MeshData,
    Mesh,
    Query,
    BuildFailureEnd
};

} // namespace platform::nav::web

extern "C" {
/// Whether the navigation module was loaded before main.
int bx_nav_available();
/// Builds a mesh; replaces surface's mesh (a new surface when 0) and returns its id, or returns
/// -BuildFailure and keeps the old mesh. polygons receives the polygon count.
int bx_nav_build(int surface, const float* config, const float* vertices, int vertexCount,
                 const int* triangles, const unsigned char* areas, int triangleCount, const float* obstacles,
                 int obstacleCount, int* polygons);
void bx_nav_surface_free(int surface);
/// The nearest mesh point to (x, y, z) within the half extents, on polygons whose flags meet
/// include: writes x y z and the area, returns 1, or returns 0.
int bx_nav_nearest(int surface, float x, float y, float z, float hx, float hy, float hz, int include,
                   float* out);

/// (Re)initialises a crowd over surface's current mesh (a new crowd when 0); returns its id or 0.
int bx_nav_crowd_bind(int crowd, int surface, int maxAgents, float maxAgentRadius);
void bx_nav_crowd_free(int crowd);
/// Sets obstacle-avoidance set index from the library's defaults with the given sampling.
void bx_nav_crowd_avoidance(int crowd, int index, float velocityBias, int divisions, int rings, int depth);
void bx_nav_crowd_filter(int crowd, int index, int include);
/// Adds an agent; returns its slot (or -1) and writes its slot state at frame + slot * SlotFloats.
int bx_nav_agent_add(int crowd, const float* params, float x, float y, float z, float* frame);
void bx_nav_agent_remove(int crowd, int slot);
void bx_nav_agent_speed(int crowd, int slot, float speed);
/// The crowd's nearest point to (x, y, z) for agents of a filter: writes x y z, returns 1, or 0.
int bx_nav_crowd_nearest(int crowd, int filter, float x, float y, float z, float* out);
/// Finds the polygon under target with the slot's filter and sends the agent there; 1 if found.
int bx_nav_agent_move(int crowd, int slot, float x, float y, float z);
void bx_nav_agent_reset_move(int crowd, int slot);
/// Steps the crowd by dt, then writes the state of slots [0, slotEnd) into frame.
void bx_nav_crowd_update(int crowd, float dt, float* frame, int slotEnd);
/// Milliseconds spent in the bridge's updates so far: [0] in total, [1] inside the library's step.
void bx_nav_update_times(double* out);
}
