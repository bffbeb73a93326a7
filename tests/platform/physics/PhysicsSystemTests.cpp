/*
 * Steps an Engine with a PhysicsSystem and checks how bodies, colliders and transforms stay in
 * agreement. Frames last 1/60 s while physics advances in fixed steps of 0.02 s, so a frame may
 * pass without a step, and several checks allow for that. Changes made to a transform reach the
 * physics world when frames run, and the movement of dynamic bodies comes back to their
 * transforms. Contacts are told to both objects through component hooks, which Recorder writes
 * down.
 */
#include "platform/physics/components/PhysicsSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/physics/components/BoxCollider.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Collision.h"
#include "platform/physics/components/RegisterPhysicsTypes.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/physics/components/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform::physics {
namespace {

// Remembers what the physics hooks told its object.
class Recorder final : public scene::Component {
public:
    void OnTriggerEnter(Collider& other) override { Triggers.push_back(&other.GetGameObject()); }
    void OnCollisionEnter(const Collision& collision) override {
        // The collision names the other object, not the one that carries this component.
        // Collisions and Normals grow together, so equal indices belong to the same contact.
        Collisions.push_back(&collision.GetGameObject());
        Normals.push_back(collision.Normal);
    }
    std::vector<scene::GameObject*> Triggers;
    std::vector<scene::GameObject*> Collisions;
    std::vector<glm::vec3> Normals;
};

struct PhysicsSystemTest : ::testing::Test {
    app::Engine Engine;
    PhysicsSystem& Physics = Engine.AddSubsystem(std::make_unique<PhysicsSystem>());
    scene::Scene& Scene = Engine.GetScenes().CreateScene("physics");

    // The scene file test looks up components by type name, which works once the types are
    // registered with the engine.
    void SetUp() override { RegisterPhysicsTypes(Engine.GetTypes()); }

    // A box of height 1 centred at y = -0.5, so its top is at y = 0. It is fully bouncy, as is the
    // ball.
    scene::GameObject& Floor() {
        scene::GameObject& floor = Scene.CreateObject("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.GetTransform().SetLocalScale({20.0f, 1.0f, 20.0f}); // a unit box scaled up
        floor.AddComponent<BoxCollider>().SetBounciness(1.0f);
        return floor;
    }

    // The position is the ball's centre, so it touches the floor at y = 0.25.
    scene::GameObject& Ball(glm::vec3 position) {
        scene::GameObject& ball = Scene.CreateObject("Ball");
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<Rigidbody>();
        auto& sphere = ball.AddComponent<SphereCollider>();
        sphere.SetRadius(0.25f);
        sphere.SetBounciness(1.0f);
        return ball;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine.Step(1.0 / 60.0);
    }
};

TEST_F(PhysicsSystemTest, DroppedBallFallsBouncesAndBothObjectsHearTheContactOnce) {
    scene::GameObject& floor = Floor();
    scene::GameObject& ball = Ball({0.0f, 2.0f, 0.0f});
    auto& floorLog = floor.AddComponent<Recorder>();
    auto& ballLog = ball.AddComponent<Recorder>();

    float lowest = 10.0f;
    // Stops at the first contact. A fall of 1.75 m takes about 0.6 s under ordinary gravity, or
    // some 36 frames, so 50 are enough.
    for (int frame = 0; frame < 50 && ballLog.Collisions.empty(); ++frame) {
        Frames(1);
        lowest = std::min(lowest, ball.GetTransform().GetPosition().y);
    }
    ASSERT_EQ(ballLog.Collisions.size(), 1u);
    ASSERT_EQ(floorLog.Collisions.size(), 1u);
    EXPECT_EQ(ballLog.Collisions[0], &floor);
    EXPECT_EQ(floorLog.Collisions[0], &ball);
    EXPECT_GT(ballLog.Normals[0].y, 0.9f); // from the floor towards the ball
    // The normal points towards the object being told, so the floor sees the opposite direction.
    EXPECT_LT(floorLog.Normals[0].y, -0.9f);
    EXPECT_LT(lowest, 0.4f); // the transform followed the body down

    Frames(30);
    EXPECT_GT(ball.GetTransform().GetPosition().y, 1.0f); // and back up
    // After half a second the ball is still in the air, and the first contact has not been
    // reported again.
    EXPECT_EQ(ballLog.Collisions.size(), 1u);
}

TEST_F(PhysicsSystemTest, KinematicTriggerFollowsItsTransformAndBothSidesAreTold) {
    scene::GameObject& wall = Scene.CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& box = wall.AddComponent<BoxCollider>();
    // The wall reaches from x = -0.5 to 0.5; here the collider's own size is set and the scale
    // stays as it is.
    box.SetSize({1.0f, 2.0f, 1.0f});
    box.SetTrigger(true);
    auto& wallLog = wall.AddComponent<Recorder>();

    scene::GameObject& enemy = Scene.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    auto& capsule = enemy.AddComponent<CapsuleCollider>();
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetTrigger(true);
    enemy.AddComponent<Rigidbody>().SetKinematic(true);
    auto& enemyLog = enemy.AddComponent<Recorder>();
    // The collider finds its body even though the body was added after it.
    EXPECT_EQ(capsule.TryGetAttachedRigidbody(), enemy.TryGetComponent<Rigidbody>());

    // Moves 0.1 m per frame from x = -3 to 0. With a radius of 0.3 the capsule meets the wall's
    // face at x = -0.8, near i = 22, and stays inside from then on: many frames of overlap, one
    // entry for each side.
    for (int i = 0; i <= 30; ++i) {
        enemy.GetTransform().SetPosition({-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f});
        Frames(1);
    }
    ASSERT_EQ(wallLog.Triggers.size(), 1u);
    ASSERT_EQ(enemyLog.Triggers.size(), 1u);
    EXPECT_EQ(wallLog.Triggers[0], &enemy);
    EXPECT_EQ(enemyLog.Triggers[0], &wall);
    Frames(2); // a frame without a fixed step leaves the body where the last step put it
    EXPECT_NEAR(enemy.TryGetComponent<Rigidbody>()->GetPosition().x, 0.0f, 1e-4f);

    // Deactivated, the enemy's trigger leaves; reactivated inside the wall, it enters anew.
    enemy.SetActive(false);
    // Two frames last 0.033 s and so hold at least one fixed step of 0.02 s, in which physics can
    // notice the change.
    Frames(2);
    enemy.SetActive(true);
    Frames(2);
    EXPECT_EQ(wallLog.Triggers.size(), 2u);
    EXPECT_EQ(enemyLog.Triggers.size(), 2u);

    // Moved to a layer that does not meet the wall's while pooled, it passes unseen.
    Physics.GetWorld().SetLayerCollision(0, 5, false);
    enemy.SetActive(false);
    // Changed while the object is inactive, so the new layer has to take effect when it is
    // activated again.
    enemy.SetLayer(5);
    Frames(2);
    enemy.SetActive(true);
    Frames(2);
    // Still two: layers 0 and 5 no longer meet, although the enemy stands inside the wall.
    EXPECT_EQ(wallLog.Triggers.size(), 2u);
    EXPECT_EQ(Physics.GetWorld().GetLayer(capsule.GetHandle()), 5);
}

TEST_F(PhysicsSystemTest, MovedStaticColliderAndLayerMaskedRaycast) {
    scene::GameObject& gate = Scene.CreateObject("Gate");
    gate.SetTag("Tris");
    gate.SetLayer(3);
    gate.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    gate.AddComponent<BoxCollider>();
    Frames(1);

    // The gate is a unit box centred at z = 5, so the ray meets its near face after 4.5 m.
    auto hit = Physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 70.0f);
    ASSERT_TRUE(hit.has_value());
    ASSERT_NE(hit->HitCollider, nullptr);
    EXPECT_TRUE(hit->HitCollider->GetGameObject().CompareTag("Tris"));
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
    // The mask has all bits set except that of layer 3, so the ray passes through the gate.
    EXPECT_FALSE(Physics.Raycast({0, 0, 0}, {0, 0, 1}, 70.0f, ~(1u << 3)).has_value());

    gate.GetTransform().SetPosition({0.0f, 0.0f, 9.0f}); // a tween moves the gate
    // The gate has no Rigidbody. A frame carries its new transform into the physics world before
    // the second ray is cast.
    Frames(1);
    hit = Physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 70.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Distance, 8.5f, 1e-3f);
}

TEST_F(PhysicsSystemTest, ImpulseAndTeleportOfADynamicBody) {
    // Without gravity the velocity after the impulse stays constant and can be compared exactly.
    Engine.GetSubsystem<PhysicsSystem>().GetWorld().SetGravity({0.0f, 0.0f, 0.0f});
    scene::GameObject& ball = Ball({0.0f, 0.0f, 0.0f});
    auto& body = *ball.TryGetComponent<Rigidbody>();
    body.AddForce({0.0f, 0.0f, 2.0f}, ForceMode::Impulse);
    Frames(6); // five fixed steps of 0.02 s at 60 frames per second
    EXPECT_NEAR(body.GetVelocity().z, 2.0f, 1e-4f);
    // Five steps of 0.02 s at 2 m/s make 0.2 m. The tolerance is a little over one step's travel
    // of 0.04 m.
    EXPECT_NEAR(ball.GetTransform().GetPosition().z, 0.2f, 0.05f);

    ball.GetTransform().SetPosition({5.0f, 0.0f, 0.0f}); // placed by a script
    Frames(1);
    // The body takes over the position written to the transform instead of overwriting it. The
    // ball still drifts along z, so x is compared.
    EXPECT_NEAR(ball.GetTransform().GetPosition().x, 5.0f, 1e-4f);
    body.SetKinematic(true);
    // A kinematic body does not react to impulses, so x must stay at 5 whatever the size of the
    // push.
    body.AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Frames(3);
    EXPECT_NEAR(ball.GetTransform().GetPosition().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsSystemTest, SceneFilesNameThePhysicsComponentsAndTheirFields) {
    // The ground is 1 m thick and centred at y = -0.5, so its top is at y = 0, and a ball of
    // radius 0.5 comes to rest with its centre at 0.5.
    const auto document = nlohmann::json::parse(R"({
      "objects": [
        { "id": 1, "name": "Ball", "layer": 8, "transform": { "position": [0, 3, 0] },
          "components": [
            { "type": "Rigidbody", "mass": 2, "useGravity": true },
            { "type": "SphereCollider", "radius": 0.5, "bounciness": 0.8 } ] },
        { "id": 2, "name": "Ground", "transform": { "position": [0, -0.5, 0] },
          "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] }
      ]
    })");
    scene::SceneSettings settings;
    settings.Name = "file";
    scene::Scene& loaded = Engine.GetScenes().BuildScene(document, settings);
    scene::GameObject* ball = loaded.TryFindRoot("Ball");
    ASSERT_NE(ball, nullptr);
    auto* sphere = ball->TryGetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(ball->TryGetComponent<Rigidbody>()->GetMass(), 2.0f);
    // The layer is given on the object in the file and must reach the collider in the physics
    // world.
    EXPECT_EQ(Physics.GetWorld().GetLayer(sphere->GetHandle()), 8);
    // The ball falls 2.5 m in about 0.7 s, so 1.5 s leave it time to settle after landing.
    Frames(90);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.1f); // came to rest on the ground
}

} // namespace
} // namespace platform::physics
