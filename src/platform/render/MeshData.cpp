/*
 * Builds the vertex and index lists of the primitive shapes. MeshData::Create picks a recipe per
 * kind: flat faces go through AddQuad, round sides are a profile of rows that Revolve sweeps
 * around y, and AddCap closes open ends with discs. Hemisphere supplies the rows for the sphere
 * and the capsule. Revolve starts a mesh of its own, so it runs first and the caps are appended to
 * its result, taking their base index from the current vertex count.
 */
#include "platform/render/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace platform::render {
namespace {

// Indexed by the enum's value, so the order must match MeshKind. The size comes from Count: a kind
// added without a name would leave an empty entry, which TryParseMeshKind would match against an
// empty string.
constexpr std::array<std::string_view, static_cast<int>(MeshKind::Count)> Names = {
    "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Cone"};

// Corners must come counter-clockwise as seen from the side n points to; the two triangles share
// the diagonal a-c. No vertex is shared between quads, so every face keeps its own flat normal.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.Vertices.size());
    m.Vertices.push_back({a, n});
    m.Vertices.push_back({b, n});
    m.Vertices.push_back({c, n});
    m.Vertices.push_back({d, n});
    m.Indices.insert(m.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = static_cast<float>(sign);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // The axes are taken cyclically, so u x v points along the positive axis. Swapping
            // them for the negative side reverses the winding: for axis 0, y x z gives +x and z x
            // y gives -x.
            if (sign < 0) std::swap(u, v);
            const glm::vec3 c = n * h;
            AddQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
    return m;
}

// A surface of revolution around y: `profile` gives (radius, y, normal radius, normal y) rows
// from bottom to top; each row becomes a ring of `segments` vertices.
MeshData Revolve(const std::vector<std::array<float, 4>>& profile, int segments) {
    MeshData m;
    for (const auto& row : profile) {
        // Runs to s == segments inclusive, so a ring holds segments + 1 vertices and the last lies
        // on the first. The faces below can then use s + 1 without wrapping.
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float cs = std::cos(a), sn = std::sin(a);
            // The negated sine turns the angle from +x towards -z; the index order below needs
            // that direction to face outwards.
            glm::vec3 n(row[2] * cs, row[3], row[2] * -sn);
            if (glm::length(n) > 0) n = glm::normalize(n);
            m.Vertices.push_back({{row[0] * cs, row[1], row[0] * -sn}, n});
        }
    }
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    // Written as r + 1 < size because size - 1 is unsigned and would wrap for an empty profile.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 24 segments a ring is 25 long, so the first face has a = 0, b = 1, c = 25, d =
            // 26. Next to a row of radius zero, one triangle of each pair has no area.
            const std::uint32_t a = r * ring + s, b = a + 1, c = a + ring, d = c + 1;
            m.Indices.insert(m.Indices.end(), {a, b, d, a, d, c});
        }
    }
    return m;
}

// A fan around a centre vertex. The rim gets new vertices with a vertical normal instead of
// reusing those of the side, which keeps the edge sharp in the lighting. The angle runs as in
// Revolve, so a downward cap has to swap a and b.
void AddCap(MeshData& m, float y, float radius, bool up, int segments) {
    const auto center = static_cast<std::uint32_t>(m.Vertices.size());
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.Vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        m.Vertices.push_back({{radius * std::cos(a), y, -radius * std::sin(a)}, n});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = center + 1 + s, b = a + 1;
        if (up)
            m.Indices.insert(m.Indices.end(), {center, a, b});
        else
            m.Indices.insert(m.Indices.end(), {center, b, a});
    }
}

// Gives rings + 1 rows in the layout Revolve takes; the normal is simply the unit direction from
// the centre. `rings` must not be zero, as it divides.
std::vector<std::array<float, 4>> Hemisphere(float radius, float centerY, bool top, int rings) {
    std::vector<std::array<float, 4>> rows;
    for (int i = 0; i <= rings; ++i) {
        // bottom hemisphere runs from the pole (-90°) up to the equator, top from equator to pole
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float phi =
            top ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        rows.push_back(
            {radius * std::cos(phi), centerY + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return rows;
}

} // namespace

std::optional<MeshKind> TryParseMeshKind(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<MeshKind>(i);
    return std::nullopt;
}

std::string_view GetMeshKindName(MeshKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < Names.size() ? Names[i] : "Box";
}

MeshData MeshData::Create(MeshKind kind) {
    constexpr int Segments = 24;
    switch (kind) {
    case MeshKind::Box:
        return Box();
    case MeshKind::Sphere: {
        auto rows = Hemisphere(0.5f, 0, false, 8);
        auto top = Hemisphere(0.5f, 0, true, 8);
        // Both halves contain the equator, so the top's first row is skipped: 9 + 8 = 17 rows.
        rows.insert(rows.end(), top.begin() + 1, top.end());
        return Revolve(rows, Segments);
    }
    case MeshKind::Capsule: {
        auto rows = Hemisphere(0.5f, -0.5f, false, 6);
        auto top = Hemisphere(0.5f, 0.5f, true, 6);
        // Here both equators stay, at y = -0.5 and y = 0.5; the band Revolve puts between them is
        // the straight wall.
        rows.insert(rows.end(), top.begin(), top.end());
        return Revolve(rows, Segments);
    }
    case MeshKind::Cylinder: {
        MeshData m = Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, Segments);
        AddCap(m, 1, 0.5f, true, Segments);
        AddCap(m, -1, 0.5f, false, Segments);
        return m;
    }
    case MeshKind::Cone: {
        // The side runs 0.5 inwards over a height of 1, so its normal is (1, 0.5) divided by its
        // length, the root of 1.25: about 0.894 outwards and 0.447 up.
        const float ny = 0.5f / std::sqrt(1.25f), nr = 1.0f / std::sqrt(1.25f);
        MeshData m = Revolve({{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}}, Segments);
        AddCap(m, -0.5f, 0.5f, false, Segments);
        return m;
    }
    case MeshKind::Plane: {
        MeshData m;
        AddQuad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
        return m;
    }
    // Count shares the quad below, as does a value outside the enum.
    case MeshKind::Quad:
    case MeshKind::Count:
        break;
    }
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1});
    return m;
}

} // namespace platform::render
