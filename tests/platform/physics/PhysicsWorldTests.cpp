/*
 * Runs one set of scenarios against PhysicsWorld under both broadphase kinds, so a result that
 * depends on how pairs are found shows up as a failure in one of the two runs. A test places
 * colliders and bodies, calls Step, and then reads back events, poses and velocities. Events
 * describe the latest step alone, so tests that count begins add them up inside the stepping loop.
 * Handles tie the parts together: a collider is made with its body's handle, and the body is found
 * again through GetBody.
 */
#include "platform/physics/PhysicsWorld.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::physics {
namespace {

// Every behaviour holds with either broadphase.
struct PhysicsWorldTest : ::testing::TestWithParam<BroadphaseKind> {
    // GetParam is static in googletest and its value is set before the fixture is constructed, so
    // this can already run while World is being initialised.
    static PhysicsSettings Settings() {
        PhysicsSettings settings;
        settings.Broadphase.Kind = GetParam();
        return settings;
    }

    PhysicsWorld World{Settings()};

    // The box is 1 thick and centred at y = -0.5, which puts its top face at y = 0. A ball of
    // radius 0.25 therefore rests with its centre at y = 0.25, the height several tests expect. No
    // Body is given, so the floor is static.
    ColliderHandle AddFloor(float bounciness = 0.0f, int layer = 0) {
        ColliderSettings floor;
        floor.Shape = ShapeKind::Box;
        floor.Size = {20.0f, 1.0f, 20.0f};
        floor.Position = {0.0f, -0.5f, 0.0f};
        floor.Bounciness = bounciness;
        floor.Layer = layer;
        floor.Tag = "Floor";
        return World.CreateCollider(floor);
    }

    /// A kinematic capsule (an enemy's body) standing inside a trigger zone: {its body, its collider}.
    std::pair<BodyHandle, ColliderHandle> AddEnemyInsideATrigger() {
        // The zone reaches from y = 0 to y = 2 and one unit to either side of the origin, so the
        // body placed at y = 1 stands at its centre. The zone is the trigger here; the capsule is
        // not.
        ColliderSettings zone;
        zone.Size = {2.0f, 2.0f, 2.0f};
        zone.Position = {0.0f, 1.0f, 0.0f};
        zone.IsTrigger = true;
        World.CreateCollider(zone);
        BodySettings settings;
        settings.Position = {0.0f, 1.0f, 0.0f};
        settings.IsKinematic = true;
        ColliderSettings capsule;
        capsule.Shape = ShapeKind::Capsule;
        capsule.Radius = 0.3f;
        capsule.Body = World.CreateBody(settings);
        return {capsule.Body, World.CreateCollider(capsule)};
    }

    // Returns the collider, not the body, because events and ray hits name colliders. The body
    // must exist first, since its handle goes into the collider's settings.
    ColliderHandle AddBall(glm::vec3 position, float bounciness = 0.0f, int layer = 0) {
        BodySettings body;
        body.Position = position;
        ColliderSettings sphere;
        sphere.Shape = ShapeKind::Sphere;
        sphere.Radius = 0.25f;
        sphere.Body = World.CreateBody(body);
        sphere.Bounciness = bounciness;
        sphere.Layer = layer;
        return World.CreateCollider(sphere);
    }

    // Sees just the events of the last Step, so call it after each step and add up the results; a
    // call after the loop would miss earlier begins.
    int Count(ContactKind kind) const {
        int count = 0;
        for (const ContactEvent& e : World.GetEvents())
            count += e.Kind == kind ? 1 : 0;
        return count;
    }
};

TEST_P(PhysicsWorldTest, BouncyBallBouncesAndReportsEachBeginOnce) {
    const ColliderHandle floor = AddFloor(1.0f);
    const ColliderHandle ball = AddBall({0.0f, 2.0f, 0.0f}, 1.0f);
    const BodyHandle body = World.GetBody(ball);

    // The ball's centre falls 1.75 m to the contact height. With gravity near 9.8 that takes about
    // 0.6 s, or 30 steps, and lands at roughly 5.9 m/s. A full hop then lasts about 1.2 s, so 150
    // steps (3 s) hold two or three landings.
    int begins = 0;
    bool wentUpAfterContact = false;
    float peakAfterBounce = 0.0f;
    for (int step = 0; step < 150; ++step) {
        World.Step();
        for (const ContactEvent& e : World.GetEvents()) {
            ASSERT_EQ(e.Kind, ContactKind::CollisionEnter);
            // Which of the two colliders comes first in an event is left open, so both orders are
            // accepted.
            EXPECT_TRUE((e.A == floor && e.B == ball) || (e.A == ball && e.B == floor));
            ++begins;
        }
        // Heights count only once contact has been made; otherwise the starting height of 2 would
        // satisfy the peak check without any bounce.
        if (begins > 0) {
            wentUpAfterContact = wentUpAfterContact || World.GetVelocity(body).y > 3.0f;
            peakAfterBounce = std::max(peakAfterBounce, World.GetPosition(body).y);
        }
    }
    EXPECT_TRUE(wentUpAfterContact);
    // A lossless bounce climbs back close to the drop height; every landing is a new begin.
    EXPECT_GT(peakAfterBounce, 1.5f);
    // At least two begins show that leaving the floor re-arms the report; the upper bound catches
    // a begin repeated while contact lasts.
    EXPECT_GE(begins, 2);
    EXPECT_LE(begins, 4);
}

// The ball starts with its underside 0.05 above the floor, lands within a few steps and stays
// there for the rest of the 4 s, so a report per step would push the count far above one.
TEST_P(PhysicsWorldTest, RestingContactIsReportedOnce) {
    AddFloor(0.0f);
    AddBall({0.0f, 0.3f, 0.0f});
    int begins = 0;
    for (int step = 0; step < 200; ++step) {
        World.Step();
        begins += Count(ContactKind::CollisionEnter);
    }
    EXPECT_EQ(begins, 1);
}

// The wall fills x from -0.5 to 0.5 and the capsule's radius is 0.3, so they overlap once the
// capsule's centre passes about x = -0.8. The wall is solid and static; the moving capsule is the
// trigger.
TEST_P(PhysicsWorldTest, KinematicTriggerReportsEachEnterOnceWithBothParties) {
    ColliderSettings wall;
    wall.Size = {1.0f, 2.0f, 1.0f};
    wall.Position = {0.0f, 1.0f, 0.0f};
    const ColliderHandle wallCollider = World.CreateCollider(wall);

    BodySettings agentBody;
    agentBody.Position = {-3.0f, 1.0f, 0.0f};
    agentBody.IsKinematic = true;
    ColliderSettings capsule;
    capsule.Shape = ShapeKind::Capsule;
    capsule.Radius = 0.3f;
    capsule.Height = 1.8f;
    capsule.IsTrigger = true;
    capsule.Body = World.CreateBody(agentBody);
    const ColliderHandle agent = World.CreateCollider(capsule);

    // Walk through the wall, back out, and in again: two enters, never one per step.
    std::vector<float> path;
    // Each leg has 31 poses 0.1 apart and the next one starts where it ended, so the capsule
    // stands still for one step at x = 0 and at x = -3. Neither pause may produce an event.
    for (int i = 0; i <= 30; ++i)
        path.push_back(-3.0f + 0.1f * static_cast<float>(i)); // into the wall
    for (int i = 0; i <= 30; ++i)
        path.push_back(0.0f - 0.1f * static_cast<float>(i)); // out again
    for (int i = 0; i <= 30; ++i)
        path.push_back(-3.0f + 0.1f * static_cast<float>(i)); // and back in
    int enters = 0;
    for (float x : path) {
        // The pose is set before the step so that this step looks for overlaps at the new place.
        World.SetPose(capsule.Body, {x, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        World.Step();
        for (const ContactEvent& e : World.GetEvents()) {
            EXPECT_EQ(e.Kind, ContactKind::TriggerEnter);
            EXPECT_TRUE((e.A == agent && e.B == wallCollider) || (e.A == wallCollider && e.B == agent));
            ++enters;
        }
    }
    EXPECT_EQ(enters, 2);
    // The trigger moved the kinematic body without pushing anything.
    EXPECT_NEAR(World.GetPosition(capsule.Body).x, 0.0f, 1e-4f);
}

// The gate is 0.2 thick and centred at z = 2. With gravity off, the ball crosses it along z at 5
// m/s, or 0.1 per step, and 50 steps carry it to about z = 5 if nothing slows it.
TEST_P(PhysicsWorldTest, TriggerLetsBallThroughButReportsIt) {
    ColliderSettings gate;
    gate.Size = {4.0f, 4.0f, 0.2f};
    gate.Position = {0.0f, 0.0f, 2.0f};
    gate.IsTrigger = true;
    const ColliderHandle gateCollider = World.CreateCollider(gate);
    World.SetGravity({0.0f, 0.0f, 0.0f});
    const ColliderHandle ball = AddBall({0.0f, 0.0f, 0.0f});
    World.SetVelocity(World.GetBody(ball), {0.0f, 0.0f, 5.0f});
    int enters = 0;
    for (int step = 0; step < 50; ++step) {
        World.Step();
        enters += Count(ContactKind::TriggerEnter);
    }
    // The ball overlaps the gate from about z = 1.65 to z = 2.35, which is some seven steps, yet
    // one enter is expected.
    EXPECT_EQ(enters, 1);
    EXPECT_GT(World.GetPosition(World.GetBody(ball)).z, 4.0f);
    EXPECT_TRUE(World.IsValid(gateCollider));
}

// Three balls start 0.25 clear of the floor: one on a layer that ignores the floor's, one with its
// collider switched off, and one ordinary ball as the control.
TEST_P(PhysicsWorldTest, LayerMatrixAndDisabledCollidersKeepBodiesApart) {
    AddFloor(0.0f, /*layer*/ 2);
    const ColliderHandle ghost = AddBall({0.0f, 0.5f, 0.0f}, 0.0f, /*layer*/ 5);
    const ColliderHandle disabled = AddBall({2.0f, 0.5f, 0.0f});
    const ColliderHandle solid = AddBall({-2.0f, 0.5f, 0.0f});
    // The matrix is changed after both colliders exist, so the change has to reach colliders
    // already in the world. Asking with the layers swapped checks that the setting is symmetric.
    World.SetLayerCollision(2, 5, false);
    World.SetEnabled(disabled, false);
    EXPECT_FALSE(World.GetLayerCollision(5, 2));
    int begins = 0;
    for (int step = 0; step < 60; ++step) {
        World.Step();
        // Counts events of whatever kind, so a stray trigger event from the two falling balls
        // would fail the test as well.
        begins += static_cast<int>(World.GetEvents().size());
    }
    // In 1.2 s a free fall covers about 7 m, so a ball that misses the floor is far below -2. The
    // disabled one falls too: switching off a collider does not stop its body.
    EXPECT_LT(World.GetPosition(World.GetBody(ghost)).y, -2.0f);
    EXPECT_LT(World.GetPosition(World.GetBody(disabled)).y, -2.0f);
    EXPECT_NEAR(World.GetPosition(World.GetBody(solid)).y, 0.25f, 0.05f);
    EXPECT_EQ(begins, 1);
}

// The zone sits at the origin and reaches down into the floor, while the ball is placed well
// outside it. The ball can thus touch nothing but the floor, and an event before it is switched on
// must come from the static pair.
TEST_P(PhysicsWorldTest, StaticPairsNeverReportAndInactiveBodiesLeaveTheSimulation) {
    AddFloor();
    ColliderSettings zone; // a static trigger overlapping the static floor
    zone.Size = {2.0f, 2.0f, 2.0f};
    zone.IsTrigger = true;
    World.CreateCollider(zone);
    const ColliderHandle ball = AddBall({5.0f, 2.0f, 5.0f});
    World.SetActive(World.GetBody(ball), false);
    for (int step = 0; step < 30; ++step) {
        World.Step();
        EXPECT_TRUE(World.GetEvents().empty());
    }
    // Thirty steps of free fall would have cost about 1.8 m, so an unchanged height shows that the
    // inactive body was not moved.
    EXPECT_NEAR(World.GetPosition(World.GetBody(ball)).y, 2.0f, 1e-5f);
    World.SetActive(World.GetBody(ball), true);
    int begins = 0;
    for (int step = 0; step < 60; ++step) {
        World.Step();
        begins += Count(ContactKind::CollisionEnter);
    }
    EXPECT_EQ(begins, 1);
}

TEST_P(PhysicsWorldTest, RaycastHonoursLayerMaskDistanceAndTriggers) {
    ColliderSettings box;
    box.Size = {1.0f, 1.0f, 1.0f};
    box.Position = {0.0f, 0.0f, 5.0f};
    box.Layer = 2;
    box.Tag = "Near";
    const ColliderHandle nearBox = World.CreateCollider(box);
    box.Position = {0.0f, 0.0f, 10.0f};
    box.Layer = 4;
    box.Tag = "Far";
    const ColliderHandle farBox = World.CreateCollider(box);
    box.Position = {0.0f, 0.0f, 2.0f};
    box.Layer = 0;
    box.IsTrigger = true;
    const ColliderHandle trigger = World.CreateCollider(box);

    // A null Expected means that the ray must hit nothing; Distance is then not looked at.
    struct Case {
        LayerMask Mask;
        TriggerQuery Triggers;
        float MaxDistance;
        ColliderHandle Expected;
        float Distance;
    };
    // Bit n of a mask admits layer n. Clearing bit 0 drops the trigger and leaves the near box at
    // 4.5; clearing bits 0 and 2 leaves the far box at 9.5, which a reach of 9 no longer gets to.
    const Case cases[] = {
        {AllLayers, TriggerQuery::UseSetting, 70.0f, trigger, 1.5f}, // triggers count by default
        {AllLayers, TriggerQuery::Ignore, 70.0f, nearBox, 4.5f},
        {~(1u << 0), TriggerQuery::Hit, 70.0f, nearBox, 4.5f},
        {~((1u << 0) | (1u << 2)), TriggerQuery::UseSetting, 70.0f, farBox, 9.5f},
        {~((1u << 0) | (1u << 2)), TriggerQuery::UseSetting, 9.0f, {}, 0.0f}, // out of reach
        {1u << 7, TriggerQuery::Hit, 70.0f, {}, 0.0f},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose: reach and hit distance are expected in world
        // units, not in multiples of the direction vector.
        const auto hit =
            World.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, c.MaxDistance, c.Mask, c.Triggers);
        if (c.Expected.IsNull()) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Collider, c.Expected);
        EXPECT_NEAR(hit->Distance, c.Distance, 1e-3f);
        // The ray starts at the origin and runs along z, so the hit point's z equals the distance.
        // The normal points back towards the ray's start.
        EXPECT_NEAR(hit->Point.z, c.Distance, 1e-3f);
        EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-3f);
    }
    EXPECT_EQ(World.GetTag(farBox), "Far");
    EXPECT_TRUE(World.HasTag(nearBox, "Near"));

    // A second world with the setting off shows both sides of it: the default query skips the
    // trigger, and an explicit Hit overrides the setting. The box still has IsTrigger set from
    // above.
    PhysicsSettings noTriggers = Settings();
    noTriggers.RaycastsHitTriggers = false;
    PhysicsWorld other(noTriggers);
    box.Position = {0.0f, 0.0f, 2.0f};
    other.CreateCollider(box);
    EXPECT_FALSE(other.Raycast({0, 0, 0}, {0, 0, 1}, 70.0f).has_value());
    EXPECT_TRUE(other.Raycast({0, 0, 0}, {0, 0, 1}, 70.0f, AllLayers, TriggerQuery::Hit).has_value());
}

// Neither body has a collider, so forces and poses are checked without contacts playing a part.
TEST_P(PhysicsWorldTest, ForcesMoveDynamicBodiesOnlyAndKinematicFollowsItsPose) {
    World.SetGravity({0.0f, 0.0f, 0.0f});
    BodySettings settings;
    settings.Mass = 2.0f;
    const BodyHandle dynamic = World.CreateBody(settings);
    // The mass of 2 stays in the reused settings and matters again once this body is released.
    settings.IsKinematic = true;
    settings.Position = {5.0f, 0.0f, 0.0f};
    const BodyHandle kinematic = World.CreateBody(settings);

    World.AddForce(dynamic, {4.0f, 0.0f, 0.0f}, ForceMode::Force); // over one 0.02 s step
    World.AddForce(dynamic, {0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
    World.AddForce(kinematic, {100.0f, 0.0f, 0.0f}, ForceMode::Force);
    World.AddForce(kinematic, {100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    World.Step();
    // A force acts over the step's time: 4 / 2 * 0.02 = 0.04 m/s. An impulse does not depend on
    // time: 1 / 2 = 0.5 m/s.
    EXPECT_NEAR(World.GetVelocity(dynamic).x, 4.0f / 2.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(World.GetVelocity(dynamic).z, 0.5f, 1e-5f);
    World.Step(); // the continuous force was cleared after its step
    EXPECT_NEAR(World.GetVelocity(dynamic).x, 0.04f, 1e-5f);
    EXPECT_NEAR(World.GetPosition(kinematic).x, 5.0f, 1e-5f);

    World.SetPose(kinematic, {6.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    World.Step();
    EXPECT_NEAR(World.GetPosition(kinematic).x, 6.0f, 1e-5f);

    // Released to physics, the body takes forces from then on.
    World.SetKinematic(kinematic, false);
    // An impulse of 2 on a mass of 2 gives exactly 1 m/s. The pushes of 100 made while the body
    // was kinematic must not turn up here.
    World.AddForce(kinematic, {0.0f, 0.0f, 2.0f}, ForceMode::Impulse);
    World.Step();
    EXPECT_NEAR(World.GetVelocity(kinematic).z, 1.0f, 1e-5f);
    // SetPose raised the body by 1 in a single step, which as a speed would be 50 m/s. An
    // unchanged y shows that none of it is left after the release.
    EXPECT_NEAR(World.GetPosition(kinematic).y, 1.0f, 1e-5f);
}

// Destroying a body leaves its collider alive with a null body handle, so the collider has to be
// destroyed separately.
TEST_P(PhysicsWorldTest, HandlesGoStaleAndSlotsAreReused) {
    const ColliderHandle ball = AddBall({0.0f, 1.0f, 0.0f});
    const BodyHandle body = World.GetBody(ball);
    World.DestroyBody(body);
    EXPECT_FALSE(World.IsValid(body));
    ASSERT_TRUE(World.IsValid(ball)); // the collider stays as a static one
    EXPECT_TRUE(World.GetBody(ball).IsNull());
    World.DestroyCollider(ball);
    EXPECT_FALSE(World.IsValid(ball));
    const ColliderHandle again = AddBall({0.0f, 1.0f, 0.0f});
    // The new collider takes over the freed index, yet the old handle stays invalid, so an index
    // alone does not identify a collider. Using the stale handle throws instead of answering for
    // the new occupant.
    EXPECT_EQ(again.Index, ball.Index);
    EXPECT_FALSE(World.IsValid(ball));
    EXPECT_THROW(World.GetLayer(ball), std::invalid_argument);
    EXPECT_EQ(World.GetColliderCount(), 1);
    EXPECT_EQ(World.GetBodyCount(), 1);
}

// Height covers the whole capsule, caps included: with a height of 2 and a centre at y = 1 it
// spans y = 0 to y = 2. That is why the ray at y = -0.2 passes underneath.
TEST_P(PhysicsWorldTest, ColliderCentreOffsetsTheShapeFromItsObject) {
    BodySettings settings;
    settings.IsKinematic = true;
    settings.Position = {0.0f, 0.0f, 5.0f};
    const BodyHandle body = World.CreateBody(settings);
    ColliderSettings capsule;
    capsule.Shape = ShapeKind::Capsule;
    capsule.Radius = 0.5f;
    capsule.Height = 2.0f;
    capsule.Center = {0.0f, 1.0f, 0.0f}; // feet at the object's origin
    capsule.Body = body;
    const ColliderHandle collider = World.CreateCollider(capsule);
    World.Step();
    // For a body GetPosition gives the object's origin; for a collider it gives the centre of the
    // shape, offset included.
    EXPECT_NEAR(World.GetPosition(body).y, 0.0f, 1e-5f);
    EXPECT_NEAR(World.GetPosition(collider).y, 1.0f, 1e-5f);
    // Above the object's origin the ray meets the capsule; below its feet it passes.
    EXPECT_TRUE(World.Raycast({-3.0f, 1.5f, 5.0f}, {1, 0, 0}, 10.0f).has_value());
    EXPECT_FALSE(World.Raycast({-3.0f, -0.2f, 5.0f}, {1, 0, 0}, 10.0f).has_value());
    World.SetPose(body, {2.0f, 0.0f, 5.0f}, glm::quat(1, 0, 0, 0));
    World.Step();
    EXPECT_NEAR(World.GetPosition(collider).x, 2.0f, 1e-5f);
}

TEST_P(PhysicsWorldTest, SteadyStepsDoNotAllocate) {
    // The allocator must be set before the world is built so that Bullet's own memory is counted
    // too. That is also why this test makes a local world: the fixture's already exists by now.
    btAlignedAllocSetCustom(&support::CountedMalloc, &std::free);
    PhysicsWorld world(Settings());
    ColliderSettings floor;
    floor.Size = {20.0f, 1.0f, 20.0f};
    floor.Position = {0.0f, -0.5f, 0.0f};
    floor.Bounciness = 1.0f;
    world.CreateCollider(floor);
    std::vector<BodyHandle> movers;
    // Even indices become kinematic trigger capsules and odd ones bouncing balls. The frame
    // function relies on this order when it moves every second body.
    for (int i = 0; i < 8; ++i) {
        BodySettings body;
        body.Position = {static_cast<float>(i) - 4.0f, 1.0f + 0.3f * static_cast<float>(i), 0.0f};
        body.IsKinematic = i % 2 == 0;
        ColliderSettings shape;
        shape.Shape = body.IsKinematic ? ShapeKind::Capsule : ShapeKind::Sphere;
        shape.Radius = 0.3f;
        shape.IsTrigger = body.IsKinematic;
        shape.Bounciness = 1.0f;
        shape.Center = {0.0f, body.IsKinematic ? 1.0f : 0.0f, 0.0f};
        shape.Body = world.CreateBody(body);
        world.CreateCollider(shape);
        movers.push_back(shape.Body);
    }
    // One frame is the full routine being measured: poses, a step and a ray. The sine carries the
    // capsules between x = -4 and x = 4 and repeats after about 126 frames.
    const auto frame = [&](int step) {
        for (std::size_t i = 0; i < movers.size(); i += 2) // kinematic triggers sweep across the balls
            world.SetPose(movers[i], {std::sin(0.05f * static_cast<float>(step)) * 4.0f, 0.0f, 0.0f},
                          glm::quat(1, 0, 0, 0));
        world.Step();
        (void)world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
    };
    // The warm-up covers about three full sweeps, giving buffers time to grow to the size they
    // need before counting starts.
    for (int step = 0; step < 400; ++step)
        frame(step);
    support::AllocationCounter allocations;
    int events = 0;
    for (int step = 400; step < 800; ++step) {
        frame(step);
        events += static_cast<int>(world.GetEvents().size());
    }
    EXPECT_EQ(allocations.Stop(), 0);
    // Without events the zero above would prove little, since the code that reports contacts might
    // not have run.
    EXPECT_GT(events, 0); // the measured steps did report begins
}

TEST_P(PhysicsWorldTest, ABodySwitchedOnInsideATriggerBeginsOnce) {
    const auto [body, enemy] = AddEnemyInsideATrigger();
    for (int round = 0; round < 3; ++round) {
        // A pooled enemy handed out where it stands: the overlap is found without a move.
        World.SetActive(body, false);
        World.Step();
        // Switching off must not look like a new overlap. From the second round on, the pair had
        // already begun before the body was taken out.
        EXPECT_EQ(Count(ContactKind::TriggerEnter), 0);
        World.SetActive(body, true);
        int begins = 0;
        for (int step = 0; step < 5; ++step) {
            World.Step();
            begins += Count(ContactKind::TriggerEnter);
        }
        EXPECT_EQ(begins, 1) << "round " << round;
    }
}

// Pooled enemies are handed out and taken back all round long, each time somewhere else. Every pair
// the broadphase keeps afterwards must be one of boxes that overlap: a pair of boxes apart is never
// dropped by sorted ends, and would cost a narrow test every step from then on.
TEST_P(PhysicsWorldTest, PooledBodiesHandedOutAgainLeaveNoPairOfBoxesApart) {
    // Sweep and prune finds pairs through sorted box ends, and the check below applies to that
    // alone.
    if (GetParam() == BroadphaseKind::Tree)
        GTEST_SKIP() << "the tree drops pairs apart a few a step, by design";
    AddFloor();
    for (int i = 0; i < 5; ++i) {
        ColliderSettings post;
        post.Size = {0.5f, 2.0f, 0.5f};
        post.Position = {2.0f * static_cast<float>(i) - 4.0f, 1.0f, 0.0f};
        World.CreateCollider(post);
    }
    // The enemies wait in a row at z = 5, away from the posts at z = 0, and are later moved next
    // to them.
    std::vector<BodyHandle> enemies;
    for (int i = 0; i < 10; ++i) {
        BodySettings settings;
        settings.Position = {static_cast<float>(i) - 5.0f, 1.0f, 5.0f};
        settings.IsKinematic = true;
        ColliderSettings capsule;
        capsule.Shape = ShapeKind::Capsule;
        capsule.Radius = 0.3f;
        capsule.IsTrigger = true;
        capsule.Body = World.CreateBody(settings);
        World.CreateCollider(capsule);
        enemies.push_back(capsule.Body);
    }
    // The cast is needed because the world is handed out as const; the cache is only read here.
    // The reference can be kept across rounds since the broadphase is not changed in this test.
    auto& cache = *const_cast<btDiscreteDynamicsWorld&>(World.GetBulletWorld())
                       .getBroadphase()
                       ->getOverlappingPairCache();
    for (int round = 0; round < 40; ++round) {
        BodyHandle enemy = enemies[static_cast<std::size_t>(round) % enemies.size()];
        World.SetActive(enemy, false);
        World.Step();
        // Out again beside a post, a few centimetres clear of its box, or right against it.
        const float gap = 0.03f * static_cast<float>(round % 4);
        // Post centre, half its width, the capsule's radius, 0.04 and the gap. Round 7, for
        // example, takes the post at x = 0 with a gap of 0.09 and gives x = 0.68.
        const float x = 2.0f * static_cast<float>(round % 5) - 4.0f + 0.25f + 0.3f + 0.04f + gap;
        World.SetPose(enemy, {x, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        World.SetActive(enemy, true);
        World.Step();
        // Fetched anew after the steps, because the pair array can move in memory when it grows.
        const btBroadphasePair* pairs = cache.getOverlappingPairArrayPtr();
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphaseProxy& a = *pairs[i].m_pProxy0;
            const btBroadphaseProxy& b = *pairs[i].m_pProxy1;
            // Compares the boxes stored in the broadphase's proxies, not the exact shapes, since
            // those boxes are what it pairs by.
            EXPECT_TRUE(TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax))
                << "round " << round << ", pair " << i;
        }
    }
}

TEST_P(PhysicsWorldTest, AnOverlapSwitchedOffAndOnBetweenStepsBeginsAnew) {
    const auto [body, enemy] = AddEnemyInsideATrigger();
    // Overlapping for several steps, then handed back and out again within one frame.
    for (int step = 0; step < 4; ++step)
        World.Step();
    // Both switches are tried with no step in between. If the old overlap were merely carried on,
    // the following steps would report nothing, so switching off has to forget it at once.
    for (bool viaBody : {false, true}) {
        if (viaBody) {
            World.SetActive(body, false);
            World.SetActive(body, true);
        } else {
            World.SetEnabled(enemy, false);
            World.SetEnabled(enemy, true);
        }
        int begins = 0;
        for (int step = 0; step < 3; ++step) {
            World.Step();
            begins += Count(ContactKind::TriggerEnter);
        }
        EXPECT_EQ(begins, 1) << (viaBody ? "body switched" : "collider switched");
    }
}

// The ten steps before the change let the resting ball report its contacts with floor and zone,
// while the falling ball drops only about 0.2 m and is still in the air when the broadphase is
// replaced.
TEST_P(PhysicsWorldTest, ChangingTheBroadphaseKeepsEveryColliderAndItsPairs) {
    AddFloor();
    ColliderSettings zone; // a trigger a resting ball already overlaps
    zone.Size = {2.0f, 2.0f, 2.0f};
    zone.Position = {3.0f, 0.0f, 0.0f};
    zone.IsTrigger = true;
    World.CreateCollider(zone);
    const ColliderHandle resting = AddBall({3.0f, 0.25f, 0.0f});
    const ColliderHandle falling = AddBall({-3.0f, 4.0f, 0.0f});
    BodySettings floating; // no gravity: must not fall after the move
    floating.Position = {0.0f, 3.0f, 5.0f};
    floating.UseGravity = false;
    ColliderSettings sphere;
    sphere.Shape = ShapeKind::Sphere;
    sphere.Radius = 0.25f;
    sphere.Body = World.CreateBody(floating);
    World.CreateCollider(sphere);
    const ColliderHandle parked = AddBall({6.0f, 3.0f, 0.0f});
    World.SetActive(World.GetBody(parked), false);
    for (int step = 0; step < 10; ++step)
        World.Step();

    BroadphaseSettings other;
    other.Kind = GetParam() == BroadphaseKind::Tree ? BroadphaseKind::SweepAndPrune : BroadphaseKind::Tree;
    World.SetBroadphase(other);
    EXPECT_EQ(World.GetSettings().Broadphase.Kind, other.Kind);
    int restingBegins = 0;
    int fallingBegins = 0;
    for (int step = 0; step < 90; ++step) {
        World.Step();
        for (const ContactEvent& e : World.GetEvents()) {
            // The conditional binds more loosely than ||, so this adds 1 if either side is the
            // ball. The kind is not checked, so a second begin with the zone or with the floor
            // would count.
            restingBegins += e.A == resting || e.B == resting ? 1 : 0;
            fallingBegins += e.A == falling || e.B == falling ? 1 : 0;
        }
    }
    EXPECT_EQ(restingBegins, 0); // its pairs went on: no second begin
    EXPECT_EQ(fallingBegins, 1);
    EXPECT_NEAR(World.GetPosition(World.GetBody(falling)).y, 0.25f, 0.05f);
    EXPECT_NEAR(World.GetPosition(sphere.Body).y, 3.0f, 1e-4f);
    EXPECT_NEAR(World.GetPosition(World.GetBody(parked)).y, 3.0f, 1e-5f); // still out of the simulation
    // Triggers are ignored because the ray meets the zone's top at y = 1 before the ball's top at
    // y = 0.5.
    const auto hit = World.Raycast({3.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f, AllLayers, TriggerQuery::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, resting);
}

// A refused change must leave the world as it was: same kind in the settings, same colliders, and
// a ball that still lands on the floor.
TEST_P(PhysicsWorldTest, ABroadphaseWithoutRoomIsRefusedAndTheWorldPlaysOn) {
    const ColliderHandle ball = AddBall({0.0f, 2.0f, 0.0f});
    AddFloor();
    BroadphaseSettings empty;
    empty.Kind = BroadphaseKind::SweepAndPrune;
    empty.WorldMax = empty.WorldMin;
    BroadphaseSettings tooMany;
    tooMany.Kind = BroadphaseKind::SweepAndPrune;
    tooMany.MaxObjects = 40000;
    BroadphaseSettings tooSmall; // the ball and the floor are there already
    tooSmall.Kind = BroadphaseKind::SweepAndPrune;
    tooSmall.MaxObjects = 1;
    for (const BroadphaseSettings& bad : {empty, tooMany, tooSmall})
        EXPECT_THROW(World.SetBroadphase(bad), std::invalid_argument);
    EXPECT_EQ(World.GetSettings().Broadphase.Kind, GetParam());
    if (GetParam() == BroadphaseKind::SweepAndPrune) {
        // A full field refuses one more object instead of writing past Bullet's table.
        BroadphaseSettings full;
        full.Kind = BroadphaseKind::Tree;
        World.SetBroadphase(full);
        full.Kind = BroadphaseKind::SweepAndPrune;
        // Ball and floor take both places, so the field is exactly full and the next collider is
        // one too many, with or without a body.
        full.MaxObjects = 2;
        World.SetBroadphase(full);
        EXPECT_THROW(AddBall({3.0f, 2.0f, 0.0f}), std::length_error);
        ColliderSettings wall;
        EXPECT_THROW(World.CreateCollider(wall), std::length_error);
        // The refused calls must not leave a half-made collider behind.
        EXPECT_EQ(World.GetColliderCount(), 2);
    }
    for (int step = 0; step < 90; ++step)
        World.Step();
    EXPECT_NEAR(World.GetPosition(World.GetBody(ball)).y, 0.25f, 0.05f);
}

// The wall's near face is at x = 4.75, so a ball of radius 0.3 touches it with its centre at x =
// 4.45. At 80 m/s a step covers 1.6, more than wall and ball together (1.1), so a ball checked
// only at its step positions could miss the wall.
TEST_P(PhysicsWorldTest, FastBallsKeepTheirSpeedThroughABounceOffAThinWall) {
    ColliderSettings wall;
    wall.Size = {0.5f, 1.2f, 6.0f}; // the game's wall: thinner than the ball is wide
    wall.Position = {5.0f, 0.0f, 0.0f};
    wall.Bounciness = 1.0f;
    wall.Friction = 0.0f;
    World.CreateCollider(wall);
    // Below 15 m/s a step moves the ball less than its radius; above it the swept sphere takes over.
    for (const float speed : {10.0f, 14.0f, 15.5f, 18.0f, 25.0f, 40.0f, 80.0f}) {
        BodySettings settings;
        settings.Mass = 10.0f;
        settings.UseGravity = false;
        // With rotation frozen and no friction, none of the speed can turn into spin, so the
        // rebound can be compared with the launch speed.
        settings.FreezeRotation = true;
        settings.Velocity = {speed, 0.0f, 0.0f};
        ColliderSettings ball;
        ball.Shape = ShapeKind::Sphere;
        ball.Radius = 0.3f;
        ball.Bounciness = 1.0f;
        ball.Friction = 0.0f;
        ball.Body = World.CreateBody(settings);
        const ColliderHandle shape = World.CreateCollider(ball);
        // Stops at the first step that turns the ball round. Even at 10 m/s the wall is reached
        // after about 23 steps, well inside the limit of 60.
        for (int step = 0; step < 60 && World.GetVelocity(ball.Body).x > 0.0f; ++step)
            World.Step();
        // A few more steps make sure that the speed also holds after the rebound and that the ball
        // is not caught by the wall again.
        for (int step = 0; step < 3; ++step)
            World.Step();
        EXPECT_LT(World.GetPosition(ball.Body).x, 5.0f) << speed << " m/s went through";
        EXPECT_NEAR(World.GetVelocity(ball.Body).x, -speed, 0.05f * speed) << speed << " m/s";
        // Both must go: destroying the body alone would leave its collider behind as a static
        // obstacle for the next speed.
        World.DestroyCollider(shape);
        World.DestroyBody(ball.Body);
    }
}

INSTANTIATE_TEST_SUITE_P(Broadphases, PhysicsWorldTest,
                         ::testing::Values(BroadphaseKind::Tree, BroadphaseKind::SweepAndPrune),
                         [](const ::testing::TestParamInfo<BroadphaseKind>& info) {
                             // Gives the two runs readable names in place of the default
                             // numbering; googletest requires such names to be unique and free of
                             // spaces.
                             return info.param == BroadphaseKind::Tree ? "Tree" : "SweepAndPrune";
                         });

} // namespace
} // namespace platform::physics
