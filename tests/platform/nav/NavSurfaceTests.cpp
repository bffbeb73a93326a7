/*
 * Builds nav meshes from boxes and queries the nearest point on them, then feeds the builder input
 * that it must refuse. A query is limited by distance and by a mask of areas, and gives an empty
 * result when nothing qualifies. A refused build throws and leaves the earlier mesh and its
 * revision number in place, so queries go on working.
 */
#include "platform/nav/NavSurface.h"

#include <gtest/gtest.h>

#include "platform/nav/NavTestScenes.h"

namespace platform::nav {
namespace {

using testing::Floor;
using testing::Obstacle;

TEST(NavSurfaceTest, NearestPointRespectsDistanceObstaclesAndAreaMask) {
    NavBuildInput input = Floor(10.0f, 10.0f);
    input.Obstacles.push_back(Obstacle({0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 2.0f}));
    // A raised platform of area 3, off the main floor.
    NavBox platform;
    // Covers z from 18 to 22 with its top at y = 0, which leaves 8 m of nothing between it and the
    // end of the main floor at z = 10.
    platform.Center = {0.0f, -0.25f, 20.0f};
    platform.Size = {4.0f, 0.5f, 4.0f};
    platform.Area = 3;
    input.AddWalkableBox(platform);
    NavSurface surface;
    surface.Build(input);
    ASSERT_TRUE(surface.IsBuilt());
    EXPECT_EQ(surface.GetRevision(), 1u);

    struct Case {
        glm::vec3 Query;
        float MaxDistance;
        // Bit n admits area n, so 1u << 3 finds the platform and passes over the floor.
        AreaMask Mask;
        bool Found;
        float Distance; // expected distance when found, within tolerance
        int Area;
    };
    const Case cases[] = {
        {{2.0f, 1.0f, 2.0f}, 2.0f, AllAreas, true, 1.0f, WalkableArea},  // straight down
        {{2.0f, 1.0f, 2.0f}, 0.5f, AllAreas, false, 0.0f, WalkableArea}, // floor out of reach
        {{0.0f, 0.0f, 5.0f}, 0.5f, AllAreas, false, 0.0f, WalkableArea}, // inside the carved obstacle
        {{0.0f, 0.0f, 5.0f}, 3.0f, AllAreas, true, 1.5f, WalkableArea},  // edge: 1 m box half + 0.5 m radius
        {{0.0f, 0.5f, 20.0f}, 1.0f, WalkableMask, false, 0.0f, WalkableArea}, // platform is not area 0
        {{0.0f, 0.5f, 20.0f}, 1.0f, 1u << 3, true, 0.5f, 3},
        {{0.0f, 0.5f, 2.0f}, 1.0f, 1u << 3, false, 0.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "query " << c.Query.x << "," << c.Query.y << "," << c.Query.z
                                          << " within " << c.MaxDistance);
        const auto hit = surface.FindNearestPoint(c.Query, c.MaxDistance, c.Mask);
        ASSERT_EQ(hit.has_value(), c.Found);
        // Rows that expect no hit end here, before the result is read.
        if (!hit) continue;
        // The distance may be off by a quarter of a metre, but the query's own limit is exact: a
        // hit never lies beyond MaxDistance.
        EXPECT_NEAR(hit->Distance, c.Distance, 0.25f);
        EXPECT_LE(hit->Distance, c.MaxDistance);
        EXPECT_EQ(hit->Area, c.Area);
    }
}

TEST(NavSurfaceTest, BadInputIsRefusedAndKeepsThePreviousMesh) {
    NavSurface surface;
    // Asking before the first build is allowed and finds nothing.
    EXPECT_FALSE(surface.FindNearestPoint({0, 0, 0}, 10.0f).has_value());
    EXPECT_THROW(surface.Build(NavBuildInput{}), std::invalid_argument);

    surface.Build(Floor(4.0f, 4.0f));
    NavBuildInput bad = Floor(4.0f, 4.0f);
    // Three indices are added so that they form one whole triangle, whose first corner, 99, lies
    // past the vertices of the floor box.
    bad.Walkable[0].Indices.push_back(99);
    bad.Walkable[0].Indices.push_back(0);
    bad.Walkable[0].Indices.push_back(1);
    EXPECT_THROW(surface.Build(bad), std::invalid_argument);
    // The third argument is the area: 40 is out of range, whereas 3 is accepted in the test above.
    NavBuildInput badArea = Floor(4.0f, 4.0f, 40);
    EXPECT_THROW(surface.Build(badArea), std::invalid_argument);
    NavBuildInput tooNarrow = Floor(0.6f, 4.0f); // nothing left once a 0.5 m radius is kept clear
    // A different exception from the others: the input is well formed, but no walkable surface
    // comes out of it.
    EXPECT_THROW(surface.Build(tooNarrow), std::runtime_error);

    // Four refused builds and one good one: the revision counts the good one alone.
    EXPECT_EQ(surface.GetRevision(), 1u);
    EXPECT_TRUE(surface.FindNearestPoint({0.0f, 0.0f, 2.0f}, 1.0f).has_value());
}

} // namespace
} // namespace platform::nav
