#pragma once
// Geometry of the primitives the game is built from, made in code. Every primitive is centred on
// its origin and one unit across (a capsule is two units tall, as the usual primitive sizes go),
// so a scale in the object's transform gives its size.

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::render {

enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone, Count };

/// The kind named `name` ("Box", "Sphere", ...), case-sensitive as written in scene files.
std::optional<MeshKind> TryParseMeshKind(std::string_view name);
std::string_view GetMeshKindName(MeshKind kind);

struct MeshVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices; ///< triangles, counter-clockwise seen from outside

    /// Box 1x1x1; Sphere diameter 1; Capsule diameter 1, height 2 along y; Cylinder diameter 1,
    /// height 2 along y; Plane 10x10 facing +y; Quad 1x1 facing +z; Cone diameter 1, height 1.
    static MeshData Create(MeshKind kind);
};

} // namespace platform::render
