/*
 * Builds the mesh of each kind and checks its geometry: unit normals, whole triangles that face
 * outwards, and the extent expected of that kind. The vertices are read first to grow a bounding
 * box, then the indices in threes for the winding. Kind names must also parse back to the kind
 * they came from.
 */
#include "platform/render/MeshData.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace platform::render;

TEST(MeshData, EveryPrimitiveIsWellFormedAndFacesOutwards) {
    // Count marks the end of the enum, so a kind added before it is tested too.
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        const auto kind = static_cast<MeshKind>(k);
        SCOPED_TRACE(std::string(GetMeshKindName(kind)));
        EXPECT_EQ(TryParseMeshKind(GetMeshKindName(kind)), kind);
        const MeshData m = MeshData::Create(kind);
        ASSERT_FALSE(m.Indices.empty());
        ASSERT_EQ(m.Indices.size() % 3, 0u);
        // The box starts inside out, so the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.Vertices) {
            EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f);
            lo = glm::min(lo, v.Position);
            hi = glm::max(hi, v.Position);
        }
        for (std::size_t i = 0; i < m.Indices.size(); i += 3) {
            ASSERT_LT(m.Indices[i + 2], m.Vertices.size());
            const MeshVertex &a = m.Vertices[m.Indices[i]], &b = m.Vertices[m.Indices[i + 1]],
                             &c = m.Vertices[m.Indices[i + 2]];
            // For a (0,0,0), b (1,0,0) and c (0,1,0) this is (0,0,1); with b and c swapped it is
            // (0,0,-1), and the dot product below turns negative.
            const glm::vec3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
            // Their cross product is next to zero, so the strict check below would fail on them.
            if (glm::length(face) < 1e-7f) continue; // pole triangles collapse
            // Counter-clockwise seen from outside: the face normal agrees with the vertex normals.
            EXPECT_GT(glm::dot(face, a.Normal + b.Normal + c.Normal), 0.0f) << "triangle " << i / 3;
        }
        const glm::vec3 size = hi - lo;
        switch (kind) {
        case MeshKind::Box:
        case MeshKind::Sphere:
        case MeshKind::Cone:
            EXPECT_NEAR(size.x, 1, 1e-4f);
            EXPECT_NEAR(size.y, 1, 1e-4f);
            break;
        case MeshKind::Capsule:
        case MeshKind::Cylinder:
            EXPECT_NEAR(size.x, 1, 1e-4f);
            EXPECT_NEAR(size.y, 2, 1e-4f);
            break;
        case MeshKind::Plane:
            EXPECT_NEAR(size.x, 10, 1e-4f);
            EXPECT_NEAR(size.y, 0, 1e-4f);
            break;
        case MeshKind::Quad:
            EXPECT_NEAR(size.x, 1, 1e-4f);
            EXPECT_NEAR(size.z, 0, 1e-4f);
            break;
        // Not reached, as the loop stops before Count; listing it lets the switch do without a
        // default, so a compiler can warn about a kind left out.
        case MeshKind::Count:
            break;
        }
    }
    EXPECT_FALSE(TryParseMeshKind("Teapot").has_value());
}
