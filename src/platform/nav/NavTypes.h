#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform::nav {

/// Area ids are 0..15; bit i of an area mask selects area i.
using AreaMask = std::uint32_t;
inline constexpr int MaxAreas = 16;
inline constexpr int WalkableArea = 0;    ///< the default area of walkable geometry
inline constexpr int NotWalkableArea = 1; ///< geometry of this area blocks and is never walked on
inline constexpr AreaMask WalkableMask = 1u << WalkableArea;
inline constexpr AreaMask AllAreas = 0xFFFFFFFFu;

/// A triangle soup of one area, in world space (three indices per triangle, counter-clockwise
/// seen from above for walkable faces).
struct NavGeometry {
    std::vector<glm::vec3> Vertices;
    std::vector<int> Indices;
    int Area = WalkableArea;
};

/// An oriented box; as an obstacle it carves its footprint, widened by the agent radius, out of
/// the walkable area between its bottom and top.
struct NavBox {
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f}; ///< full extents
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int Area = WalkableArea;
};

/// What a navigation surface is built from.
struct NavBuildInput {
    std::vector<NavGeometry> Walkable;
    std::vector<NavBox> Obstacles;

    /// Adds the twelve triangles of a box as walkable geometry (its top is the walkable part).
    void AddWalkableBox(const NavBox& box);
};

struct NavSurfaceSettings {
    float AgentRadius = 0.5f; ///< metres kept clear of walls and obstacles
    float AgentHeight = 2.0f;
    float MaxClimb = 0.4f;               ///< highest step an agent walks up
    float MaxSlope = 45.0f;              ///< degrees
    float CellSize = 0.0f;               ///< horizontal voxel size; 0 picks a third of the agent radius
    float CellHeight = 0.0f;             ///< vertical voxel size; 0 picks half the cell size
    float MinRegionSize = 2.0f;          ///< cells (per side) below which isolated islands are dropped
    float MergeRegionSize = 20.0f;       ///< cells (per side) below which regions merge with neighbours
    float MaxEdgeLength = 12.0f;         ///< metres
    float MaxSimplificationError = 1.3f; ///< cells
};

/// A point on the mesh found by a nearest-point query.
struct NavHit {
    glm::vec3 Position{0.0f};
    float Distance = 0.0f;
    int Area = WalkableArea;
};

} // namespace platform::nav
