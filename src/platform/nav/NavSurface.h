#pragma once

// A navigation surface is built at run time from the level's walkable geometry and obstacles, as a
// single Detour tile: levels are small fields, so one tile keeps queries simple and the build fast.
// Each build replaces the mesh and bumps a revision, which is how crowds notice that they must move
// their agents onto the new mesh.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/nav/NavTypes.h"

#ifndef __EMSCRIPTEN__
class dtNavMesh;
class dtNavMeshQuery;
#endif

namespace platform::nav {

class NavSurface {
public:
    explicit NavSurface(const NavSurfaceSettings& settings = {});
    ~NavSurface();
    NavSurface(const NavSurface&) = delete;
    NavSurface& operator=(const NavSurface&) = delete;

    const NavSurfaceSettings& GetSettings() const { return _settings; }
    void SetSettings(const NavSurfaceSettings& settings) { _settings = settings; }

    /// Builds the mesh and replaces the current one; on failure throws std::runtime_error naming
    /// the step and keeps the previous mesh.
    void Build(const NavBuildInput& input);
    bool IsBuilt() const { return _revision != 0; }
    /// Counts successful builds; 0 before the first.
    std::uint32_t GetRevision() const { return _revision; }
    int GetPolygonCount() const { return _polygonCount; }

    /// The closest point of the mesh on an area in mask, if one lies within maxDistance.
    std::optional<NavHit> FindNearestPoint(glm::vec3 position, float maxDistance,
                                           AreaMask mask = AllAreas) const;

#ifndef __EMSCRIPTEN__
    /// The Detour objects, for crowds over this surface; null before the first build.
    dtNavMesh* GetNavMesh() const {
        return _mesh.get();
    }
    dtNavMeshQuery* GetQuery() const {
        return _query.get();
    }
#else
    /// The mesh's id in the browser's navigation module, for crowds over this surface; 0 before
    /// the first build.
    int GetModuleId() const {
        return _moduleId;
    }
#endif

private:
    NavSurfaceSettings _settings;
#ifdef __EMSCRIPTEN__
    int _moduleId = 0;
#else
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
#endif
    std::uint32_t _revision = 0;
    int _polygonCount = 0;
};

} // namespace platform::nav
