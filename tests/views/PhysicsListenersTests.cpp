#include "views/PhysicsListeners.h"

#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "views/ViewElement.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct PhysicsListenersTest : ::testing::Test {
    app::Engine Engine;
    physics::PhysicsSystem& Physics = Engine.AddSubsystem(std::make_unique<physics::PhysicsSystem>());
    scene::Scene& Scene = Engine.GetScenes().CreateScene("field");
    ecs::World World;

    void SetUp() override { physics::RegisterPhysicsTypes(Engine.GetTypes()); }

    // Spawns `object` as a new entity with a trigger listener, the way templates do.
    ecs::Entity Spawn(scene::GameObject& object) {
        auto& element = object.AddComponent<views::ViewElement>();
        element._components.emplace_back(&object.AddComponent<views::TriggerListener>());
        const ecs::Entity e = World.CreateEntity();
        element.Spawn(e, World);
        return e;
    }
    scene::GameObject& Ball(glm::vec3 at, glm::vec3 velocity) {
        scene::GameObject& ball = Scene.CreateObject("Ball");
        ball.GetTransform().SetPosition(at);
        auto& body = ball.AddComponent<physics::Rigidbody>();
        ball.AddComponent<physics::SphereCollider>().SetRadius(0.25f);
        body.SetVelocity(velocity);
        return ball;
    }
    // A wall whose trigger sits on a child object, as walls made of several parts do.
    scene::GameObject& Wall(glm::vec3 at) {
        scene::GameObject& wall = Scene.CreateObject("Wall");
        wall.GetTransform().SetPosition(at);
        scene::GameObject& part = Scene.CreateObject("Part");
        part.GetTransform().SetParent(&wall.GetTransform(), false);
        part.AddComponent<physics::BoxCollider>().SetTrigger(true);
        part.AddComponent<views::TriggerListener>();
        return wall;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine.Step(1.0 / 60.0);
    }
};

TEST_F(PhysicsListenersTest, BothSidesHearTheOverlapNamingTheOtherEntityThroughAncestors) {
    scene::GameObject& ball = Ball({0, 0, 0}, {0, 0, 10});
    scene::GameObject& wall = Wall({0, 0, 2});
    const ecs::Entity ballEntity = Spawn(ball);
    const ecs::Entity wallEntity = Spawn(wall);
    // The child's listener reports to the wall's entity, as a template would wire it.
    wall.GetTransform().GetChild(0).GetGameObject().GetComponent<views::TriggerListener>().Entity =
        wallEntity;

    for (int i = 0; i < 30 && !World.Has<views::Triggered>(ballEntity); ++i)
        Frames(1);
    ASSERT_TRUE(World.Has<views::Triggered>(ballEntity));
    ASSERT_TRUE(World.Has<views::Triggered>(wallEntity));
    EXPECT_EQ(World.Get<views::Triggered>(ballEntity).Other, wallEntity)
        << "found through the collider's parent";
    EXPECT_EQ(World.Get<views::Triggered>(wallEntity).Other, ballEntity);
    EXPECT_EQ(World.Get<views::Triggered>(wallEntity).Collider.TryGet(),
              ball.TryGetComponent<physics::Collider>());
}

TEST_F(PhysicsListenersTest, OtherWithoutEntityIsNullAndTheLastOverlapWins) {
    scene::GameObject& first = Ball({0, 0, 0}, {0, 0, 10});
    scene::GameObject& second = Ball({0, 0, 4}, {0, 0, -10});
    scene::GameObject& gate = Scene.CreateObject("Gate");
    gate.GetTransform().SetPosition({0, 0, 2});
    gate.AddComponent<physics::BoxCollider>().SetTrigger(true);
    const ecs::Entity gateEntity = Spawn(gate);

    for (int i = 0; i < 30 && !World.Has<views::Triggered>(gateEntity); ++i)
        Frames(1);
    ASSERT_TRUE(World.Has<views::Triggered>(gateEntity));
    const views::Triggered& event = World.Get<views::Triggered>(gateEntity);
    EXPECT_TRUE(event.Other.IsNull()) << "neither ball has an entity";
    // Both balls arrive in the same step: one component, holding one of them.
    const physics::Collider* got = event.Collider.TryGet();
    EXPECT_TRUE(got == first.TryGetComponent<physics::Collider>() ||
                got == second.TryGetComponent<physics::Collider>());
}

TEST_F(PhysicsListenersTest, RigidbodyRefPublishesItsBodyAtSpawn) {
    scene::GameObject& ball = Ball({0, 0, 0}, {0, 0, 0});
    auto& ref = ball.AddComponent<views::RigidbodyRef>();
    ref._rb = ball.TryGetComponent<physics::Rigidbody>();
    auto& element = ball.AddComponent<views::ViewElement>();
    element._components.emplace_back(&ref);
    const ecs::Entity e = World.CreateEntity();
    element.Spawn(e, World);
    EXPECT_EQ(World.Get<views::RigidbodyComponent>(e).Rigidbody.TryGet(),
              ball.TryGetComponent<physics::Rigidbody>());
}

TEST(UPhysicsProviderTests, EndGroupRemovesTheContactEvents) {
    ecs::World world;
    ecs::Systems main(world), end(world, "EndFrame");
    views::UPhysicsProvider provider;
    provider.SetPath("config/UPhysicsProvider.json");
    auto group = provider.GetSystems(world, end, main);
    EXPECT_EQ(group->Name(), "UPhysicsProvider");
    EXPECT_EQ(group->Size(), 0u);
    EXPECT_EQ(end.Size(), 2u);
    end.Init();
    const ecs::Entity e = world.CreateEntity();
    e.Get<views::Triggered>();
    e.Get<views::Collidied>();
    e.Get<views::RigidbodyComponent>(); // keeps the entity alive
    end.Run();
    EXPECT_FALSE(e.Has<views::Triggered>());
    EXPECT_FALSE(e.Has<views::Collidied>());
    EXPECT_TRUE(e.IsAlive());
}

} // namespace
