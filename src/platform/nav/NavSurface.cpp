/*
 * Turns walkable triangles and obstacle boxes into a polygon mesh with Recast, wraps it in a
 * Detour mesh and answers nearest-point queries on it. Build checks and measures the input, then
 * hands each stage's result to the next: voxels, open space with obstacles cut out, polygons and
 * one Detour tile. Area ids go up by one on the way into Recast and back down in the polygons,
 * where each area also becomes the flag bit that FindNearestPoint filters on. The current mesh and
 * query are replaced once the steps that can fail are done, so a build that throws leaves them in
 * use.
 */
#include "platform/nav/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace platform::nav {

namespace {

// Recast reserves area 0 for "not walkable"; our area ids are shifted by one while voxelising.
unsigned char ToRecastArea(int area) {
    // The upper limit also keeps the bit 1u << area in TracePolygons within the 16 bits of a
    // polygon's flags.
    if (area < 0 || area >= MaxAreas)
        throw std::invalid_argument("navigation area " + std::to_string(area) + " is outside 0..15");
    // Area 0 becomes 1 and area 15 becomes 16. Area 1 becomes the null area, so its triangles are
    // still voxelised and block, but give no floor.
    return area == NotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

// Lets unique_ptr release Recast objects through their own free functions, also when a later step
// throws.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

[[noreturn]] void Fail(const char* step) {
    throw std::runtime_error(std::string("navigation mesh build failed: ") + step);
}

// Callers pass `pointer && build(*pointer)`, so a failed allocation stops before the dereference
// and reports the same step as a failed build.
void Require(bool ok, const char* step) {
    if (!ok) Fail(step);
}

// Signs of -1 or 1 pick a side along each of the box's own axes and 0 picks the middle. With size
// (4, 2, 6) and no rotation, signs (1, 1, -1) give the centre plus (2, 1, -3).
glm::vec3 BoxCorner(const NavBox& box, float sx, float sy, float sz) {
    return box.Center + box.Rotation * (glm::vec3(sx, sy, sz) * box.Size * 0.5f);
}

} // namespace

void NavBuildInput::AddWalkableBox(const NavBox& box) {
    NavGeometry& geometry = Walkable.emplace_back();
    geometry.Area = box.Area;
    // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so corner 6 is (-x, +y,
    // +z). The face table relies on this numbering: its first face, 2-6-7-3, has bit 1 set
    // throughout and is the top.
    for (int i = 0; i < 8; ++i)
        geometry.Vertices.push_back(
            BoxCorner(box, (i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f));
    // Faces wound counter-clockwise seen from outside: Recast keeps upward faces as walkable.
    static constexpr int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1},
                                        {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each face is split along one diagonal with its winding kept: 2-6-7-3 becomes 2-6-7 and
    // 2-7-3.
    for (const auto& f : faces) {
        geometry.Indices.insert(geometry.Indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
}

// Defined here because the header just forward-declares the Detour types. What Detour allocated
// has to go back through Detour's own free function.
void NavSurface::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavSurface::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavSurface::NavSurface(const NavSurfaceSettings& settings) : _settings(settings) {}
NavSurface::~NavSurface() = default;

namespace {

// The steps of a build, in order: check the input, size the grid, voxelise the walkable geometry,
// carve the obstacles, partition what is left into regions, trace polygons, then hand them to
// Detour. Each step throws with what failed; nothing is kept from a build that throws.

void CheckAgent(const NavSurfaceSettings& s) {
    // The negated comparisons also catch NaN, which a plain `< 0` test would let through. Radius
    // and climb may be zero, height may not.
    if (!(s.AgentRadius >= 0.0f) || !(s.AgentHeight > 0.0f) || !(s.MaxClimb >= 0.0f))
        throw std::invalid_argument(
            "navigation surface: agent radius, height and climb must not be negative");
}

struct Bounds {
    // The limits start inside out, so the first vertex measured replaces both.
    float Min[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float Max[3] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max()};
};

// Checks every piece of walkable geometry (indices in range, a known area) and bounds them all.
Bounds MeasureWalkable(const NavBuildInput& input) {
    Bounds bounds;
    int triangleCount = 0;
    for (const NavGeometry& geometry : input.Walkable) {
        if (geometry.Indices.size() % 3 != 0)
            throw std::invalid_argument("navigation geometry: index count is not a multiple of 3");
        for (int index : geometry.Indices)
            if (index < 0 || static_cast<std::size_t>(index) >= geometry.Vertices.size())
                throw std::invalid_argument("navigation geometry: index " + std::to_string(index) +
                                            " is outside its vertex list");
        // Called for its range check alone, so an unknown area is refused before any voxel work.
        ToRecastArea(geometry.Area);
        // Vertices that no triangle uses still widen the bounds, and with them the grid. Obstacles
        // do not count towards it.
        for (const glm::vec3& v : geometry.Vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                bounds.Min[axis] = std::min(bounds.Min[axis], v[axis]);
                bounds.Max[axis] = std::max(bounds.Max[axis], v[axis]);
            }
        }
        triangleCount += static_cast<int>(geometry.Indices.size() / 3);
    }
    // The total over all pieces is tested, so an empty piece is accepted beside one that has
    // triangles.
    if (triangleCount == 0)
        throw std::invalid_argument("navigation surface: no walkable geometry to build from");
    return bounds;
}

// The voxel grid over `bounds` for the agent of `s`; refuses a grid too large to build.
rcConfig MakeConfig(const NavSurfaceSettings& s, Bounds bounds) {
    bounds.Max[1] += s.AgentHeight; // room above the highest floor
    rcConfig cfg{};
    // A third of the radius puts about three cells across it; the 0.05 floor takes over below a
    // radius of 0.15 and keeps a zero radius from giving zero-sized cells.
    cfg.cs = s.CellSize > 0.0f ? s.CellSize : std::max(0.05f, s.AgentRadius / 3.0f);
    cfg.ch = s.CellHeight > 0.0f ? s.CellHeight : cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = s.MaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is no smaller and
    // climbs no higher than asked. With cells of 0.25 and the other defaults, ch is 0.125: height
    // 2.0 gives 16, climb 0.4 gives 3 (3.2 cut down) and radius 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.MaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.MaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.MaxSimplificationError;
    // Recast wants areas in cells, so the side lengths are squared: 2 becomes 4 and 20 becomes
    // 400.
    cfg.minRegionArea = static_cast<int>(s.MinRegionSize * s.MinRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.MergeRegionSize * s.MergeRegionSize);
    // Detour's polygons have room for no more vertices than this, so the Recast mesh must keep to
    // the same limit.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    std::copy(bounds.Min, bounds.Min + 3, cfg.bmin);
    std::copy(bounds.Max, bounds.Max + 3, cfg.bmax);
    // Reads the bounds copied just above, so it has to come after them.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying so the product cannot overflow an int. A field of 1000 by 1000 at
    // a cell size of 0.25 is 4000 by 4000 cells, exactly the limit, and still passes.
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL)
        throw std::invalid_argument(
            "navigation surface: the walkable geometry is too large for its cell size");
    return cfg;
}

// The walkable geometry voxelised (steep faces left out), then filtered to where an agent stands.
Heightfield Voxelise(rcContext& ctx, const rcConfig& cfg, const NavBuildInput& input) {
    Heightfield solid(rcAllocHeightfield());
    Require(solid &&
                rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
            "heightfield");
    std::vector<float> vertices;
    std::vector<unsigned char> areas;
    for (const NavGeometry& geometry : input.Walkable) {
        vertices.clear();
        for (const glm::vec3& v : geometry.Vertices)
            vertices.insert(vertices.end(), {v.x, v.y, v.z});
        const int count = static_cast<int>(geometry.Indices.size() / 3);
        // Each triangle starts with the piece's area, then the slope test resets the steep ones to
        // the null area. Those are still rasterised, so walls stay solid.
        areas.assign(static_cast<std::size_t>(count), ToRecastArea(geometry.Area));
        const int vertexCount = static_cast<int>(geometry.Vertices.size());
        rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), vertexCount,
                                   geometry.Indices.data(), count, areas.data());
        // The climb is the merge threshold: where spans merge and their tops lie within it, the
        // higher area id wins, so a walkable top beats a null one.
        Require(rcRasterizeTriangles(&ctx, vertices.data(), vertexCount, geometry.Indices.data(),
                                     areas.data(), count, *solid, cfg.walkableClimb),
                "rasterising");
    }
    // This filter can make spans walkable again, so it runs before the ledge filter, whose result
    // it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    return solid;
}

// Each obstacle's footprint is marked unwalkable from a climb below its lowest corner to its top.
void CarveObstacles(rcContext& ctx, const std::vector<NavBox>& obstacles, float maxClimb,
                    rcCompactHeightfield& compact) {
    for (const NavBox& box : obstacles) {
        float footprint[12];
        // Listed in order around the rim, because Recast reads neighbouring entries as the
        // polygon's edges.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        float low = std::numeric_limits<float>::max();
        float high = -low;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 c = BoxCorner(box, corners[i][0], 0.0f, corners[i][1]);
            footprint[i * 3 + 0] = c.x;
            footprint[i * 3 + 1] = c.y;
            footprint[i * 3 + 2] = c.z;
        }
        // All eight corners are measured because on a tilted box any of them may be the lowest or
        // highest.
        for (int i = 0; i < 8; ++i) {
            const float y =
                BoxCorner(box, (i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // The footprint's own y values are ignored; the two heights set the range. An upright box
        // from 0 to 2 with a climb of 0.4 clears floor from -0.4 to 2, so floor slightly beneath
        // it goes too.
        rcMarkConvexPolyArea(&ctx, footprint, 4, low - maxClimb, high, RC_NULL_AREA, compact);
    }
}

// The open space: obstacles carved before erosion, so the agent radius also keeps agents off them,
// then split into regions.
CompactHeightfield FindOpenSpace(rcContext& ctx, const rcConfig& cfg, Heightfield solid,
                                 const NavBuildInput& input, float maxClimb) {
    CompactHeightfield compact(rcAllocCompactHeightfield());
    Require(compact &&
                rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact),
            "compact heightfield");
    // The compact form replaces the voxels, so their memory is released before the heavier steps.
    solid.reset();
    CarveObstacles(ctx, input.Obstacles, maxClimb, *compact);
    Require(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact), "eroding by the agent radius");
    // Regions are grown from the distance field, so it comes first, and after carving and erosion
    // so that it measures the final open space. The border of 0 suits a single tile with no
    // neighbours.
    Require(rcBuildDistanceField(&ctx, *compact), "distance field");
    Require(rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
    return compact;
}

struct Polygons {
    PolyMesh Mesh;
    PolyMeshDetail Detail;
};

// The regions' outlines as polygons with their height detail, in our area ids; the polygon flags
// carry one bit per area so a query filter is a mask.
Polygons TracePolygons(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& compact) {
    ContourSet contours(rcAllocContourSet());
    Require(contours && rcBuildContours(&ctx, compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
            "contours");
    Polygons out{PolyMesh(rcAllocPolyMesh()), PolyMeshDetail(rcAllocPolyMeshDetail())};
    rcPolyMesh* polys = out.Mesh.get();
    Require(polys && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys), "polygon mesh");
    Require(out.Detail && rcBuildPolyMeshDetail(&ctx, *polys, compact, cfg.detailSampleDist,
                                                cfg.detailSampleMaxError, *out.Detail),
            "detail mesh");
    // Recast does not treat an empty result as an error, so it is caught here with a message of
    // its own.
    if (polys->npolys == 0) Fail("no walkable area is left once the agent radius is kept clear");
    for (int i = 0; i < polys->npolys; ++i) {
        // Undoes the shift of ToRecastArea: a stored 3 becomes area 2 with flag 4. Null-area cells
        // form no polygons, so this does not drop below 0.
        const int area = polys->areas[i] - 1;
        polys->areas[i] = static_cast<unsigned char>(area);
        polys->flags[i] = static_cast<unsigned short>(1u << area);
    }
    return out;
}

// Detour's tile data for the polygons; the caller owns what `data` points at.
void CreateTileData(const Polygons& polygons, const rcConfig& cfg, const NavSurfaceSettings& s,
                    unsigned char*& data, int& dataSize) {
    const rcPolyMesh& polys = *polygons.Mesh;
    const rcPolyMeshDetail& detail = *polygons.Detail;
    dtNavMeshCreateParams params{};
    // The parameters borrow the Recast arrays; Detour copies them into one block, so the polygons
    // may be freed after the call.
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // These are in world units, unlike the voxel counts of the same names in cfg.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.MaxClimb;
    std::copy(polys.bmin, polys.bmin + 3, params.bmin);
    std::copy(polys.bmax, polys.bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    Require(dtCreateNavMeshData(&params, &data, &dataSize), "navigation mesh data");
}

} // namespace

void NavSurface::Build(const NavBuildInput& input) {
    const NavSurfaceSettings& s = _settings;
    CheckAgent(s);
    const rcConfig cfg = MakeConfig(s, MeasureWalkable(input));
    rcContext ctx(false);
    CompactHeightfield compact = FindOpenSpace(ctx, cfg, Voxelise(ctx, cfg, input), input, s.MaxClimb);
    const Polygons polygons = TracePolygons(ctx, cfg, *compact);
    // Held by a raw pointer until the mesh takes it over, so both failure paths below free it by
    // hand.
    unsigned char* data = nullptr;
    int dataSize = 0;
    CreateTileData(polygons, cfg, s, data, dataSize);

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        Fail("navigation mesh allocation");
    }
    // With this flag a successful init makes the mesh the owner of the data; after a failed one it
    // is still ours.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail("navigation mesh");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    Require(query && !dtStatusFailed(query->init(mesh.get(), 2048)), "navigation query");

    // The query goes first: the old one points into the old mesh and must be destroyed before it.
    _query = std::move(query);
    _mesh = std::move(mesh);
    _polygonCount = polygons.Mesh->npolys;
    ++_revision;
}

std::optional<NavHit> NavSurface::FindNearestPoint(glm::vec3 position, float maxDistance,
                                                   AreaMask mask) const {
    // Covers the time before the first build, and a negative or NaN distance.
    if (!_query || !(maxDistance >= 0.0f)) return std::nullopt;
    dtQueryFilter filter;
    // A polygon passes if its area bit is in the mask: areas 0 and 2 make mask 5. Polygon flags
    // have 16 bits, so higher mask bits are dropped.
    filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFFu));
    filter.setExcludeFlags(0);
    const float center[3] = {position.x, position.y, position.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing still counts as success in Detour and is told by a zero reference.
    if (dtStatusFailed(_query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    NavHit hit;
    hit.Position = {nearest[0], nearest[1], nearest[2]};
    hit.Distance = glm::length(hit.Position - position);
    // The search covers a box, whose corners lie about 1.73 times maxDistance away, so hits
    // outside the sphere are dropped here.
    if (hit.Distance > maxDistance) return std::nullopt;
    unsigned char area = 0;
    _mesh->getPolyArea(ref, &area);
    hit.Area = area;
    return hit;
}

} // namespace platform::nav
