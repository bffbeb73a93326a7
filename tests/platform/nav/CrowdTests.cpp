/*
 * Builds a NavSurface from simple floor scenes, places agents in a Crowd on top of it and advances
 * them with Update in fixed time steps, without an engine or scene objects. A destination is
 * accepted or refused at the call, while walking, braking and avoidance show up over the updates
 * that follow. The crowd holds on to its surface, so building that surface again under walking
 * agents is part of what is tested. Some checks look into the Detour crowd beneath to see which
 * avoidance search an agent uses.
 */
#include "platform/nav/Crowd.h"

#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include "platform/nav/NavTestScenes.h"

namespace platform::nav {
namespace {

using testing::Floor;
using testing::Obstacle;

// Loop limits are counted in these steps: 60 * 20 frames stand for 20 simulated seconds.
constexpr float Dt = 1.0f / 60.0f;

// A 10 × 20 floor with a wall across the middle that leaves a gap on the +x side only.
NavBuildInput WalledField() {
    NavBuildInput input = Floor(10.0f, 20.0f);
    // The wall covers x from -5 to 3 and z from 9.5 to 10.5. The floor ends at x = 5, so the gap
    // is 2 m wide, and less than that for an agent that keeps its radius clear of both sides.
    input.Obstacles.push_back(Obstacle({-1.0f, 1.0f, 10.0f}, {8.0f, 2.0f, 1.0f}));
    return input;
}

// Repeats the footprint of the wall in WalledField, so the two must change together. Height is
// ignored, and a point exactly on a face counts as outside.
bool InsideWall(glm::vec3 p) {
    return p.x > -5.0f && p.x < 3.0f && p.z > 9.5f && p.z < 10.5f;
}

TEST(CrowdTest, AgentWalksAroundTheObstacleToItsDestination) {
    NavSurface surface;
    surface.Build(WalledField());
    Crowd crowd(surface);
    const AgentHandle agent = crowd.AddAgent({-2.0f, 0.0f, 2.0f});
    ASSERT_TRUE(crowd.SetDestination(agent, {-2.0f, 0.0f, 18.0f}));
    bool passedGap = false;
    int frames = 0;
    // Ends on arrival within 0.3 m or when the time is up, so a frame count below the limit
    // afterwards means that the agent arrived.
    for (; frames < 60 * 20 && glm::length(crowd.GetPosition(agent) - glm::vec3(-2, 0, 18)) > 0.3f;
         ++frames) {
        crowd.Update(Dt);
        const glm::vec3 p = crowd.GetPosition(agent);
        ASSERT_FALSE(InsideWall(p)) << "at " << p.x << ", " << p.z;
        // Within the wall's depth in z, a position beyond x = 3 proves that the agent went through
        // the gap.
        if (p.z > 9.5f && p.z < 10.5f) passedGap = passedGap || p.x > 3.0f;
    }
    EXPECT_TRUE(passedGap);
    EXPECT_LT(frames, 60 * 20);
    EXPECT_TRUE(crowd.IsOnMesh(agent));
}

TEST(CrowdTest, StoppedAgentHaltsAndResumesAndSpeedIsHonoured) {
    NavSurface surface;
    surface.Build(Floor(6.0f, 40.0f));
    Crowd crowd(surface);
    AgentSettings settings;
    settings.Speed = 2.0f;
    const AgentHandle agent = crowd.AddAgent({0.0f, 0.0f, 1.0f}, settings);
    crowd.SetDestination(agent, {0.0f, 0.0f, 39.0f});
    // Two seconds give the agent time to reach its full speed before the speed is measured.
    for (int i = 0; i < 120; ++i)
        crowd.Update(Dt);
    EXPECT_NEAR(glm::length(crowd.GetVelocity(agent)), 2.0f, 0.1f);

    crowd.SetStopped(agent, true);
    for (int i = 0; i < 60; ++i)
        crowd.Update(Dt);
    // The second of updates before this line is for braking. From here on the agent must stand
    // still.
    const float stoppedAt = crowd.GetPosition(agent).z;
    for (int i = 0; i < 60; ++i)
        crowd.Update(Dt);
    EXPECT_NEAR(crowd.GetPosition(agent).z, stoppedAt, 1e-3f);
    // Stopping suspends the walk but keeps the destination, which is why the agent can resume
    // below without another SetDestination.
    EXPECT_TRUE(crowd.HasDestination(agent));

    crowd.SetStopped(agent, false);
    crowd.SetSpeed(agent, 4.0f);
    for (int i = 0; i < 120; ++i)
        crowd.Update(Dt);
    EXPECT_NEAR(glm::length(crowd.GetVelocity(agent)), 4.0f, 0.2f);
    // Two seconds at 4 m/s cover about 8 m, less what speeding up costs, so 5 m leaves room.
    EXPECT_GT(crowd.GetPosition(agent).z, stoppedAt + 5.0f);
}

TEST(CrowdTest, AgentsAvoidEachOther) {
    NavSurface surface;
    surface.Build(Floor(8.0f, 20.0f));
    Crowd crowd(surface);
    const AgentHandle a = crowd.AddAgent({0.0f, 0.0f, 2.0f});
    const AgentHandle b = crowd.AddAgent({0.0f, 0.0f, 18.0f});
    // The agents swap ends along the same line x = 0, so they meet head-on and cannot pass without
    // stepping aside.
    crowd.SetDestination(a, {0.0f, 0.0f, 18.0f});
    crowd.SetDestination(b, {0.0f, 0.0f, 2.0f});
    // Larger than any distance on an 8 × 20 floor, so the first frame replaces it.
    float closest = 100.0f;
    for (int i = 0; i < 60 * 10; ++i) {
        crowd.Update(Dt);
        closest = std::min(closest, glm::length(crowd.GetPosition(a) - crowd.GetPosition(b)));
    }
    EXPECT_GT(closest, 0.8f); // two 0.5 m radii, a little overlap allowed while steering
    // Both must also get nearly to the other end: keeping apart by standing still in front of each
    // other would not pass.
    EXPECT_GT(crowd.GetPosition(a).z, 16.0f);
    EXPECT_LT(crowd.GetPosition(b).z, 4.0f);
}

// A file of three walking the same way and one walking alone: the eased search goes to the one
// alone and to the back of the file; the front and the middle keep the full search.
TEST(CrowdTest, EasedAvoidanceGoesToAgentsAloneAndAtTheBack) {
    NavSurface surface;
    surface.Build(Floor(6.0f, 40.0f));
    Crowd crowd(surface);
    EasedAvoidance eased;
    eased.Enabled = true;
    eased.Search = {3, 1, 1, 0.5f};
    eased.Reach = 1.0f;
    crowd.SetEasedAvoidance(eased);
    AgentSettings settings;
    settings.Radius = 0.3f;
    settings.Speed = 1.0f;
    // Neighbours in the file stand 0.7 m apart, within the reach of 1.0, while its ends are 1.4 m
    // apart. The fourth agent starts 2.5 m to the side and 4 m behind the last of them.
    const AgentHandle back = crowd.AddAgent({0.0f, 0.0f, 5.0f}, settings);
    const AgentHandle middle = crowd.AddAgent({0.0f, 0.0f, 5.7f}, settings);
    const AgentHandle front = crowd.AddAgent({0.0f, 0.0f, 6.4f}, settings);
    const AgentHandle alone = crowd.AddAgent({2.5f, 0.0f, 1.0f}, settings);
    // Everyone keeps their own x and walks straight ahead, so the file holds its order during the
    // updates.
    for (AgentHandle agent : {back, middle, front, alone})
        ASSERT_TRUE(crowd.SetDestination(agent, {crowd.GetPosition(agent).x, 0.0f, 39.0f}));
    for (int i = 0; i < 30; ++i)
        crowd.Update(Dt);
    // Detour picks an agent's avoidance parameters by this index: 0 is the full search and 1 the
    // eased one.
    const auto search = [&](AgentHandle agent) {
        return crowd.GetDetourCrowd()->getAgent(crowd.GetDetourSlot(agent))->params.obstacleAvoidanceType;
    };
    EXPECT_EQ(search(front), 0);
    EXPECT_EQ(search(middle), 0);
    EXPECT_EQ(search(back), 1);
    EXPECT_EQ(search(alone), 1);
    // Detour counts samples afresh in each update, so this is the cost of the last one, with two
    // agents eased.
    const int easedSamples = crowd.GetDetourCrowd()->getVelocitySampleCount();

    eased.Enabled = false;
    crowd.SetEasedAvoidance(eased);
    // Switching the easing off puts all agents back on the full search at once, with no update in
    // between.
    for (AgentHandle agent : {back, middle, front, alone})
        EXPECT_EQ(search(agent), 0);
    // The sample count changes with an update, so one must run before the two costs can be
    // compared.
    crowd.Update(Dt);
    EXPECT_LT(easedSamples, crowd.GetDetourCrowd()->getVelocitySampleCount());
}

TEST(CrowdTest, RebuildingTheSurfaceKeepsAgentsWalking) {
    NavSurface surface;
    surface.Build(Floor(10.0f, 20.0f));
    Crowd crowd(surface);
    const AgentHandle agent = crowd.AddAgent({-2.0f, 0.0f, 2.0f});
    const AgentHandle idle = crowd.AddAgent({3.0f, 0.0f, 2.0f});
    crowd.SetEnabled(idle, false);
    crowd.SetDestination(agent, {-2.0f, 0.0f, 18.0f});
    for (int i = 0; i < 60; ++i)
        crowd.Update(Dt);
    const glm::vec3 before = crowd.GetPosition(agent);

    surface.Build(WalledField()); // the wall now stands in the agent's straight path
    EXPECT_TRUE(crowd.IsValid(agent));
    // The rebuild itself must not move the agent noticeably; no update has run since the position
    // was noted.
    EXPECT_NEAR(glm::length(crowd.GetPosition(agent) - before), 0.0f, 0.2f);
    EXPECT_FALSE(crowd.IsEnabled(idle));
    int frames = 0;
    for (; frames < 60 * 20 && glm::length(crowd.GetPosition(agent) - glm::vec3(-2, 0, 18)) > 0.3f;
         ++frames) {
        crowd.Update(Dt);
        ASSERT_FALSE(InsideWall(crowd.GetPosition(agent)));
    }
    EXPECT_LT(frames, 60 * 20);

    // The agent was disabled during the rebuild, yet comes back where it stood before.
    crowd.SetEnabled(idle, true);
    EXPECT_NEAR(crowd.GetPosition(idle).x, 3.0f, 0.1f);
    crowd.Warp(idle, {0.0f, 0.0f, 15.0f});
    EXPECT_NEAR(crowd.GetPosition(idle).z, 15.0f, 0.1f);
    crowd.RemoveAgent(idle);
    EXPECT_FALSE(crowd.IsValid(idle));
    EXPECT_EQ(crowd.GetAgentCount(), 1);
}

TEST(CrowdTest, DestinationOffTheMeshIsRefused) {
    NavSurface surface;
    surface.Build(Floor(4.0f, 4.0f));
    Crowd crowd(surface);
    const AgentHandle agent = crowd.AddAgent({0.0f, 0.0f, 2.0f});
    // The floor reaches x = 2 and z = 4, so this target is far outside it. The refusal also leaves
    // the agent without a destination.
    EXPECT_FALSE(crowd.SetDestination(agent, {50.0f, 0.0f, 50.0f}));
    EXPECT_FALSE(crowd.HasDestination(agent));
}

} // namespace
} // namespace platform::nav
