// The browser build's surface: the same checks and the same Recast configuration as the native
// build, with the library's steps run in the navigation module by the bridge.

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/nav/NavSurface.h"
#include "platform/nav/web/NavBridge.h"

namespace platform::nav {

namespace {

// The library's own constants, which the native build takes from its headers.
constexpr int VertsPerPolygon = 6;
constexpr unsigned char NullArea = 0;

// Recast reserves area 0 for "not walkable"; our area ids are shifted by one while voxelising.
unsigned char ToRecastArea(int area) {
    // The range check also keeps the shifted id inside a byte: 15, the highest area, becomes 16
    // unless it is the not-walkable one.
    if (area < 0 || area >= MaxAreas)
        throw std::invalid_argument("navigation area " + std::to_string(area) + " is outside 0..15");
    return area == NotWalkableArea ? NullArea : static_cast<unsigned char>(area + 1);
}

// Takes the failure as a positive number, so Build negates the bridge's result first. A result of
// 0, which is neither an id nor a known failure, ends in the default case.
const char* FailureStep(int failure) {
    switch (failure) {
    case web::NoModule:
        return "the navigation module is not loaded";
    case web::Heightfield:
        return "heightfield";
    case web::Rasterising:
        return "rasterising";
    case web::CompactHeightfield:
        return "compact heightfield";
    case web::Eroding:
        return "eroding by the agent radius";
    case web::DistanceField:
        return "distance field";
    case web::Regions:
        return "regions";
    case web::Contours:
        return "contours";
    case web::PolygonMesh:
        return "polygon mesh";
    case web::DetailMesh:
        return "detail mesh";
    case web::NoWalkableArea:
        return "no walkable area is left once the agent radius is kept clear";
    case web::MeshData:
        return "navigation mesh data";
    case web::Mesh:
        return "navigation mesh";
    case web::Query:
        return "navigation query";
    default:
        return "unknown step";
    }
}

// Gives a point of the box from a sign per axis: -1 and 1 pick opposite faces, 0 the middle. The
// offset is scaled to half the size, rotated, then moved to the centre. An unrotated box of size
// (4, 2, 6) at the origin gives (2, 1, 3) for signs (1, 1, 1).
glm::vec3 BoxCorner(const NavBox& box, float sx, float sy, float sz) {
    return box.Center + box.Rotation * (glm::vec3(sx, sy, sz) * box.Size * 0.5f);
}

} // namespace

void NavBuildInput::AddWalkableBox(const NavBox& box) {
    NavGeometry& geometry = Walkable.emplace_back();
    geometry.Area = box.Area;
    // The corner number holds the signs as bits: 1 for x, 2 for y, 4 for z. Corner 6 is therefore
    // low in x and high in y and z. The face table relies on this numbering; its first face, 2 6 7
    // 3, has the y bit in every corner and is the top.
    for (int i = 0; i < 8; ++i)
        geometry.Vertices.push_back(
            BoxCorner(box, (i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f));
    // Faces wound counter-clockwise seen from outside: Recast keeps upward faces as walkable.
    static constexpr int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1},
                                        {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each face is split along its first diagonal into two triangles that keep its winding, giving
    // 12 triangles for the box.
    for (const auto& f : faces) {
        geometry.Indices.insert(geometry.Indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
}

NavSurface::NavSurface(const NavSurfaceSettings& settings) : _settings(settings) {}

NavSurface::~NavSurface() {
    if (_moduleId != 0) bx_nav_surface_free(_moduleId);
}

// Checks the input, joins it into one triangle list, derives the voxel settings, lists the
// obstacles and has the module build. All failures are thrown, and the mesh id, polygon count and
// revision change only after success, so a failed build leaves the former mesh in use.
void NavSurface::Build(const NavBuildInput& input) {
    const NavSurfaceSettings& s = _settings;
    // The comparisons are negated so that NaN is refused as well. Radius and climb may be 0, but
    // the height must be above it.
    if (!(s.AgentRadius >= 0.0f) || !(s.AgentHeight > 0.0f) || !(s.MaxClimb >= 0.0f))
        throw std::invalid_argument(
            "navigation surface: agent radius, height and climb must not be negative");

    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    // The bounds start inside out, so the first vertex sets both ends on every axis.
    float bmax[3] = {-bmin[0], -bmin[1], -bmin[2]};
    // One soup for the whole input: Recast rasterises triangle by triangle, so concatenating the
    // geometries in order gives the same heightfield as one call per geometry.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    for (const NavGeometry& geometry : input.Walkable) {
        if (geometry.Indices.size() % 3 != 0)
            throw std::invalid_argument("navigation geometry: index count is not a multiple of 3");
        // Indices count within their own geometry, so they are checked against its vertex list
        // before being shifted into the joined one.
        for (int index : geometry.Indices)
            if (index < 0 || static_cast<std::size_t>(index) >= geometry.Vertices.size())
                throw std::invalid_argument("navigation geometry: index " + std::to_string(index) +
                                            " is outside its vertex list");
        const unsigned char area = ToRecastArea(geometry.Area);
        // The number of vertices already joined, taken before this geometry adds its own. For a
        // second box it is 8, so its corner 6 becomes index 14.
        const int base = static_cast<int>(vertices.size() / 3);
        for (const glm::vec3& v : geometry.Vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                bmin[axis] = std::min(bmin[axis], v[axis]);
                bmax[axis] = std::max(bmax[axis], v[axis]);
            }
            vertices.insert(vertices.end(), {v.x, v.y, v.z});
        }
        for (int index : geometry.Indices)
            triangles.push_back(base + index);
        areas.insert(areas.end(), geometry.Indices.size() / 3, area);
    }
    // This also catches geometries that have vertices but no triangles, since areas holds one
    // entry per triangle.
    if (areas.empty()) throw std::invalid_argument("navigation surface: no walkable geometry to build from");
    bmax[1] += s.AgentHeight; // room above the highest floor

    float cfg[web::BuildConfigSize];
    // With no cell size given, a radius of 0.6 picks cells of 0.2, while a radius of 0.09 would
    // give 0.03 and is held at 0.05 to limit the grid. Cell height defaults to half the cell size.
    const float cs = s.CellSize > 0.0f ? s.CellSize : std::max(0.05f, s.AgentRadius / 3.0f);
    const float ch = s.CellHeight > 0.0f ? s.CellHeight : cs * 0.5f;
    cfg[web::CellSize] = cs;
    cfg[web::CellHeight] = ch;
    cfg[web::SlopeAngle] = s.MaxSlope;
    // Height and radius round up and climb rounds down, so whole cells never grant more than the
    // agent can do. With cells 0.25 wide and 0.125 high, a height of 1.9 takes 16 cells, a climb
    // of 0.4 takes 3 and a radius of 0.6 takes 3.
    cfg[web::WalkableHeight] = static_cast<float>(static_cast<int>(std::ceil(s.AgentHeight / ch)));
    cfg[web::WalkableClimb] = static_cast<float>(static_cast<int>(std::floor(s.MaxClimb / ch)));
    cfg[web::WalkableRadius] = static_cast<float>(static_cast<int>(std::ceil(s.AgentRadius / cs)));
    cfg[web::MaxEdgeLength] = static_cast<float>(static_cast<int>(s.MaxEdgeLength / cs));
    cfg[web::MaxSimplificationError] = s.MaxSimplificationError;
    // Region sizes are side lengths in cells and are squared into areas: a size of 8 means 64
    // cells.
    cfg[web::MinRegionArea] = static_cast<float>(static_cast<int>(s.MinRegionSize * s.MinRegionSize));
    cfg[web::MergeRegionArea] = static_cast<float>(static_cast<int>(s.MergeRegionSize * s.MergeRegionSize));
    cfg[web::MaxVertsPerPoly] = VertsPerPolygon;
    cfg[web::DetailSampleDistance] = cs * 6.0f;
    cfg[web::DetailSampleMaxError] = ch;
    // Recast's grid size, computed here so that an oversized field is refused before any work.
    const int width = static_cast<int>((bmax[0] - bmin[0]) / cs + 0.5f);
    const int height = static_cast<int>((bmax[2] - bmin[2]) / cs + 0.5f);
    // The product is taken in 64 bits, because 50000 by 50000 cells would overflow an int. A grid
    // of 4000 by 4000 is still accepted, and one more column is refused.
    if (static_cast<long long>(width) * height > 16'000'000LL)
        throw std::invalid_argument(
            "navigation surface: the walkable geometry is too large for its cell size");
    cfg[web::GridWidth] = static_cast<float>(width);
    cfg[web::GridHeight] = static_cast<float>(height);
    std::copy(bmin, bmin + 3, cfg + web::BoundsMinX);
    std::copy(bmax, bmax + 3, cfg + web::BoundsMaxX);
    cfg[web::AgentHeightMetres] = s.AgentHeight;
    cfg[web::AgentRadiusMetres] = s.AgentRadius;
    cfg[web::MaxClimbMetres] = s.MaxClimb;

    // Obstacles are carved before erosion, so the agent radius also keeps agents off them.
    std::vector<float> obstacles;
    obstacles.reserve(input.Obstacles.size() * web::ObstacleFloats);
    for (const NavBox& box : input.Obstacles) {
        // Four corners at the box's mid height, in order around it, form the footprint. They make
        // 12 floats, and the height range adds the last 2 of the 14 that the bridge expects per
        // obstacle.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& corner : corners) {
            const glm::vec3 c = BoxCorner(box, corner[0], 0.0f, corner[1]);
            obstacles.insert(obstacles.end(), {c.x, c.y, c.z});
        }
        float low = std::numeric_limits<float>::max();
        float high = -low;
        // All eight corners are needed for the height range, since in a tilted box any of them may
        // be the lowest or highest.
        for (int i = 0; i < 8; ++i) {
            const float y =
                BoxCorner(box, (i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // Reaching down by the climb lets a box just above the floor still cut it: with its
        // underside at 0.3 and a climb of 0.4, carving starts at -0.1 and includes a floor at 0.
        obstacles.insert(obstacles.end(), {low - s.MaxClimb, high});
    }

    int polygons = 0;
    const int result =
        bx_nav_available()
            ? bx_nav_build(_moduleId, cfg, vertices.data(), static_cast<int>(vertices.size() / 3),
                           triangles.data(), areas.data(), static_cast<int>(areas.size()), obstacles.data(),
                           static_cast<int>(input.Obstacles.size()), &polygons)
            : -web::NoModule;
    if (result <= 0)
        throw std::runtime_error(std::string("navigation mesh build failed: ") + FailureStep(-result));
    _moduleId = result;
    _polygonCount = polygons;
    // The crowd compares this number with the one it was bound to, and a difference makes it
    // rebind before its next use of the mesh.
    ++_revision;
}

std::optional<NavHit> NavSurface::FindNearestPoint(glm::vec3 position, float maxDistance,
                                                   AreaMask mask) const {
    if (_moduleId == 0 || !(maxDistance >= 0.0f)) return std::nullopt;
    float out[4];
    if (!bx_nav_nearest(_moduleId, position.x, position.y, position.z, maxDistance, maxDistance, maxDistance,
                        static_cast<int>(mask & 0xFFFFu), out))
        return std::nullopt;
    NavHit hit;
    hit.Position = {out[0], out[1], out[2]};
    hit.Distance = glm::length(hit.Position - position);
    // The module searches a cube, whose corners lie farther away than maxDistance. With a limit of
    // 2, a point offset by (1.5, 0, 1.5) is inside the cube but about 2.12 away, so it is dropped.
    if (hit.Distance > maxDistance) return std::nullopt;
    hit.Area = static_cast<int>(out[3]);
    return hit;
}

} // namespace platform::nav
