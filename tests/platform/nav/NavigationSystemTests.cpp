/*
 * Runs navigation inside a whole Engine: a NavMeshSurface turns the level's box colliders into the
 * mesh, NavMeshAgent components walk their objects over it, and the kinematic trigger bodies on
 * those objects follow into physics. The order matters: colliders must exist before the surface is
 * built, and destinations are given once there is a mesh. Engine steps then move everything, and
 * the tests read the results from transforms, trigger hooks, the trace and the crowd itself. The
 * last test also routes the allocations of Bullet and Detour through a counter.
 */
#include "platform/nav/NavigationSystem.h"

#include <gtest/gtest.h>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/app/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "support/TraceCapture.h"

namespace {
// Adapts the counting allocator to the signature Detour expects. The hint about the memory's
// lifetime is not used.
void* CountedDetourAlloc(std::size_t size, dtAllocHint) {
    return support::CountedMalloc(size);
}
} // namespace

namespace platform::nav {
namespace {

// Counts entries into the trigger on its object; staying inside does not add to the count.
class TriggerCounter final : public scene::Component {
public:
    void OnTriggerEnter(physics::Collider&) override { ++Count; }
    int Count = 0;
};

// Members are initialised in the order of declaration, so Engine must stay first: the references
// below it are taken from it.
struct NavigationSystemTest : ::testing::Test {
    app::Engine Engine;
    physics::PhysicsSystem& Physics = Engine.AddSubsystem(std::make_unique<physics::PhysicsSystem>());
    NavigationSystem& Navigation = Engine.AddSubsystem(std::make_unique<NavigationSystem>());
    scene::Scene& Level = Engine.GetScenes().CreateScene("level");

    // The position is the centre of the box. The collider keeps its default unit size, so the
    // scale gives the full extents in metres: a centre at y = -0.5 with a height of 1 puts the top
    // at y = 0.
    scene::GameObject& Box(const char* name, glm::vec3 position, glm::vec3 scale, int layer = 0) {
        scene::GameObject& object = Level.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        object.AddComponent<physics::BoxCollider>();
        return object;
    }

    // The position is where the feet stand, and the capsule's centre is raised by 1 m to match.
    // The body is kinematic and the capsule a trigger, so navigation moves the enemy through its
    // transform and contacts do not push it.
    scene::GameObject& Enemy(glm::vec3 position) {
        scene::GameObject& enemy = Level.CreateObject("Enemy");
        enemy.GetTransform().SetPosition(position);
        enemy.AddComponent<physics::Rigidbody>().SetKinematic(true);
        auto& capsule = enemy.AddComponent<physics::CapsuleCollider>();
        capsule.SetCenter({0.0f, 1.0f, 0.0f});
        capsule.SetTrigger(true);
        enemy.AddComponent<NavMeshAgent>();
        return enemy;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine.Step(1.0 / 60.0);
    }
};

TEST_F(NavigationSystemTest, AgentWalksItsObjectAroundAWallBuiltFromTheLevelsColliders) {
    Box("Floor", {0.0f, -0.5f, 10.0f}, {10.0f, 1.0f, 20.0f});
    Box("Wall", {-1.0f, 1.0f, 10.0f}, {8.0f, 2.0f, 1.0f}, /*layer*/ 6);                 // gap on the +x side
    scene::GameObject& marker = Box("Marker", {4.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 0.5f}); // across the gap
    marker.TryGetComponent<physics::BoxCollider>()->SetTrigger(true); // triggers are not ground
    auto& counter = marker.AddComponent<TriggerCounter>();
    auto& surface = Level.CreateObject("Surface").AddComponent<NavMeshSurface>();
    ASSERT_TRUE(surface.TryBuildNavMesh());
    EXPECT_EQ(surface.CollectGeometry().Walkable.size(), 2u); // the floor and the wall; no trigger

    scene::GameObject& enemy = Enemy({-2.0f, 0.0f, 2.0f});
    auto& agent = *enemy.TryGetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({-2.0f, 0.0f, 18.0f}));
    bool passedGap = false;
    int frames = 0;
    for (; frames < 60 * 20; ++frames) {
        Frames(1);
        const glm::vec3 p = enemy.GetTransform().GetPosition();
        // The same footprint as the box above: -1 ± 4 in x and 10 ± 0.5 in z.
        ASSERT_FALSE(p.x > -5.0f && p.x < 3.0f && p.z > 9.5f && p.z < 10.5f) << p.x << ", " << p.z;
        passedGap = passedGap || (p.z > 9.5f && p.z < 10.5f && p.x > 3.0f);
        // Leaving the loop here keeps frames below the limit, which is how arrival is told from
        // running out of time.
        if (glm::length(p - glm::vec3(-2.0f, 0.0f, 18.0f)) < 0.3f) break;
    }
    EXPECT_TRUE(passedGap);
    EXPECT_LT(frames, 60 * 20);
    EXPECT_TRUE(agent.IsOnNavMesh());
    // The object dragged its kinematic trigger along, through the marker in the gap.
    Frames(2);
    // The body moves in the fixed steps of physics and may trail the transform, hence the two
    // extra frames and the wide tolerance.
    EXPECT_NEAR(enemy.TryGetComponent<physics::Rigidbody>()->GetPosition().z, 18.0f, 0.5f);
    // The enemy overlaps the marker for many frames but enters it once.
    EXPECT_EQ(counter.Count, 1);
}

TEST_F(NavigationSystemTest, WhileTheTraceIsOpenWalkingAgentsAreReportedEveryThirtyFrames) {
    Box("Floor", {0.0f, -0.5f, 10.0f}, {20.0f, 1.0f, 20.0f});
    ASSERT_TRUE(Level.CreateObject("Surface").AddComponent<NavMeshSurface>().TryBuildNavMesh());
    std::vector<scene::GameObject*> enemies;
    for (int i = 0; i < 10; ++i) {
        // Ten enemies stand 2 m apart from x = -9 to x = 9, inside a floor that ends at ±10.
        enemies.push_back(&Enemy({-9.0f + 2.0f * static_cast<float>(i), 0.0f, 2.0f}));
        ASSERT_TRUE(enemies.back()->TryGetComponent<NavMeshAgent>()->SetDestination({0.0f, 0.0f, 18.0f}));
    }
    // Opened after the agents are set up, so the frames counted next are the ones that can write
    // events.
    support::TraceCapture trace;
    Frames(AgentTraceInterval * 3);
    const auto events = trace.Events("agents");
    ASSERT_EQ(events.size(), 3u);
    for (const auto& event : events) {
        EXPECT_EQ(event["count"], 10);
        // The count covers all ten agents, while positions are given for the first AgentTraceCount
        // of them.
        EXPECT_EQ(event["positions"].size(), AgentTraceCount);
    }
    // Three events span two intervals.
    EXPECT_EQ(events.back()["frame"].get<int>() - events.front()["frame"].get<int>(), 2 * AgentTraceInterval);
    // The last event was written this frame: it shows where the first agents' objects stand now.
    const auto& last = events.back()["positions"];
    for (std::size_t i = 0; i < AgentTraceCount; ++i) {
        const glm::vec3 p = enemies[i]->GetTransform().GetPosition();
        // A position is a pair: index 0 holds x and index 1 holds z.
        EXPECT_NEAR(last[i][0].get<double>(), p.x, 0.006) << i;
        EXPECT_NEAR(last[i][1].get<double>(), p.z, 0.006) << i;
        EXPECT_GT(p.z - events.front()["positions"][i][1].get<double>(), 1.0) << "agent " << i << " walks";
    }
}

TEST_F(NavigationSystemTest, TheSurfaceHandsItsAvoidanceSearchToTheCrowdWhenItBuilds) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    auto& surface = Level.CreateObject("Surface").AddComponent<NavMeshSurface>();
    // Two agents walking at each other, so that both search for a way round.
    scene::GameObject& a = Enemy({-4.0f, 0.0f, 0.0f});
    scene::GameObject& b = Enemy({4.0f, 0.0f, 0.0f});
    struct Case {
        // What the surface is given, against what must arrive in the crowd. In the last row 9
        // rings become 4, a depth of 0 becomes 1 and a bias of 2.0 becomes 1.0.
        AvoidanceSettings Asked;
        AvoidanceSettings Taken;
    };
    const Case cases[] = {
        {{3, 1, 1, 0.2f}, {3, 1, 1, 0.2f}},
        {{8, 2, 3, 0.6f}, {8, 2, 3, 0.6f}},
        {{99, 9, 0, 2.0f}, {MaxAvoidanceDivisions, 4, 1, 1.0f}}, // out of range: the nearest allowed
    };
    // The rows run from the lightest search to the heaviest, since each must take more samples
    // than the one before. A new row has to keep that order.
    int previousSamples = 0;
    for (const Case& c : cases) {
        // Must come before the build, which is what hands the settings to the crowd.
        surface.SetAvoidance(c.Asked);
        ASSERT_TRUE(surface.TryBuildNavMesh());
        EXPECT_EQ(Navigation.GetCrowd().GetAvoidance(), c.Taken);
        // Index 0 is the full search, the one that agents use unless they are eased.
        const dtObstacleAvoidanceParams& used =
            *Navigation.GetCrowd().GetDetourCrowd()->getObstacleAvoidanceParams(0);
        EXPECT_EQ(used.adaptiveDivs, c.Taken.Divisions);
        EXPECT_EQ(used.adaptiveRings, c.Taken.Rings);
        EXPECT_EQ(used.adaptiveDepth, c.Taken.Depth);
        EXPECT_FLOAT_EQ(used.velBias, c.Taken.VelocityBias);
        // The agents keep their positions from row to row. With two frames per row they are still
        // far from meeting, so each row sees them approach head-on.
        ASSERT_TRUE(a.TryGetComponent<NavMeshAgent>()->SetDestination({4.0f, 0.0f, 0.0f}));
        ASSERT_TRUE(b.TryGetComponent<NavMeshAgent>()->SetDestination({-4.0f, 0.0f, 0.0f}));
        Frames(2);
        // A harder search samples more velocities.
        const int samples = Navigation.GetCrowd().GetDetourCrowd()->getVelocitySampleCount();
        EXPECT_GT(samples, previousSamples);
        previousSamples = samples;
    }
}

TEST_F(NavigationSystemTest, PlacedAgentsWarpAndRebuildingKeepsThemWalking) {
    Box("Floor", {0.0f, -0.5f, 10.0f}, {10.0f, 1.0f, 20.0f});
    auto& surface = Level.CreateObject("Surface").AddComponent<NavMeshSurface>();
    surface.BuildNavMesh();
    // The top of the floor is at y = 0 and the query 1 m above it: a reach of 2 finds it and a
    // reach of 0.5 does not. The third query is 25 m past the floor's edge.
    EXPECT_TRUE(Navigation.FindNearestPoint({0.0f, 1.0f, 5.0f}, 2.0f).has_value());
    EXPECT_FALSE(Navigation.FindNearestPoint({0.0f, 1.0f, 5.0f}, 0.5f).has_value());
    EXPECT_FALSE(Navigation.FindNearestPoint({30.0f, 0.0f, 5.0f}, 2.0f).has_value());

    scene::GameObject& enemy = Enemy({-2.0f, 0.0f, 2.0f});
    auto& agent = *enemy.TryGetComponent<NavMeshAgent>();
    agent.SetSpeed(3.0f);
    agent.SetDestination({-2.0f, 0.0f, 18.0f});
    Frames(30);
    // A script places the enemy elsewhere (a pooled enemy coming back): the agent goes with it.
    enemy.GetTransform().SetPosition({3.0f, 0.0f, 3.0f});
    Frames(1);
    // The object must stay where it was put, not be pulled back to where the agent was walking
    // before.
    EXPECT_NEAR(enemy.GetTransform().GetPosition().x, 3.0f, 0.2f);
    EXPECT_LT(enemy.GetTransform().GetPosition().z, 3.5f);

    Box("Wall", {-1.0f, 1.0f, 10.0f}, {8.0f, 2.0f, 1.0f});
    // The wall was added after the first build and does not count as an obstacle until the
    // colliders are collected again.
    surface.BuildNavMesh();
    EXPECT_EQ(Navigation.GetSurface().GetRevision(), 2u);
    int frames = 0;
    // No destination is given again: the one set before the move must survive both the placement
    // and the rebuild.
    for (; frames < 60 * 20; ++frames) {
        Frames(1);
        if (glm::length(enemy.GetTransform().GetPosition() - glm::vec3(-2.0f, 0.0f, 18.0f)) < 0.3f) break;
    }
    EXPECT_LT(frames, 60 * 20);

    // Stopped before it leaves the crowd, so that the last check can show the flag outliving
    // removal and return.
    agent.SetStopped(true);
    enemy.SetActive(false); // disabled agents leave the crowd
    EXPECT_EQ(Navigation.GetCrowd().GetAgentCount(), 0);
    enemy.SetActive(true);
    EXPECT_EQ(Navigation.GetCrowd().GetAgentCount(), 1);
    EXPECT_TRUE(agent.IsStopped());
}

// Walks to the far end and starts again from the near end, as pooled enemies do.
class Looper final : public scene::Component {
public:
    // The agent must already be on the object, as Enemy sees to, because the pointer is used
    // directly.
    void Start() override { TryGetComponent<NavMeshAgent>()->SetDestination({0.0f, 0.0f, 18.0f}); }
    void Update() override {
        // The lap ends 1 m short of the destination at z = 18, so agents that crowd each other
        // there need not reach the exact point.
        if (GetTransform().GetPosition().z < 17.0f) return;
        GetTransform().SetPosition({GetTransform().GetPosition().x, 0.0f, 2.0f});
        // Sent off again after being placed, since the last walk has all but ended.
        TryGetComponent<NavMeshAgent>()->SetDestination({0.0f, 0.0f, 18.0f});
        ++Laps;
    }
    int Laps = 0;
};

TEST_F(NavigationSystemTest, SteadyFramesOfWalkingTriggersDoNotAllocate) {
    // Bullet and Detour allocate through functions of their own, so both are pointed at
    // CountedMalloc. Its blocks are given back with std::free. The hooks go in before the level is
    // built.
    btAlignedAllocSetCustom(&support::CountedMalloc, &std::free);
    dtAllocSetCustom(&CountedDetourAlloc, &std::free);
    Box("Floor", {0.0f, -0.5f, 10.0f}, {10.0f, 1.0f, 20.0f});
    // As wide as the floor, so no lap can go round it, and a trigger, so it does not block the
    // mesh.
    scene::GameObject& gate = Box("Gate", {0.0f, 1.0f, 10.0f}, {10.0f, 2.0f, 0.5f});
    gate.TryGetComponent<physics::BoxCollider>()->SetTrigger(true);
    auto& counter = gate.AddComponent<TriggerCounter>();
    Level.CreateObject("Surface").AddComponent<NavMeshSurface>().BuildNavMesh();
    std::vector<Looper*> loopers;
    for (int i = 0; i < 12; ++i) {
        // Twelve enemies from x = -4 to 3.7 and z = 2 to 13. Being staggered, they cross the gate
        // at different times, and the last ones start beyond it.
        scene::GameObject& enemy =
            Enemy({-4.0f + 0.7f * static_cast<float>(i), 0.0f, 2.0f + static_cast<float>(i)});
        loopers.push_back(&enemy.AddComponent<Looper>());
    }
    Frames(600); // warm up: every pool and list at its working size
    const int entersBefore = counter.Count;
    // Counting starts after the warm-up, because growth of pools and lists there is expected.
    support::AllocationCounter allocations;
    Frames(600);
    EXPECT_EQ(allocations.Stop(), 0);
    EXPECT_GT(counter.Count, entersBefore); // the measured frames did walk through the gate
    // The first enemy came round at least twice, so restarting a walk is covered as well as
    // walking.
    EXPECT_GT(loopers[0]->Laps, 1);
}

} // namespace
} // namespace platform::nav
