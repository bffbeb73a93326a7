/*
 * Checks how physics contacts reach the entity world: listeners on scene objects write Triggered
 * and Collidied components onto entities, and a later system group takes them off again. The
 * trigger tests spawn entities through ViewElement and step a plain engine until the component
 * appears. The provider test needs no scene and runs the end group directly. The last test joins
 * the pieces in a headless engine, with the physics provider in the fixed step and a reading
 * system in the frame step, so one contact record is read on two frames.
 */
#include "views/PhysicsListeners.h"

#include "core/EcsStartup.h"
#include "core/RegisterCoreTypes.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/physics/components/BoxCollider.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/physics/components/RegisterPhysicsTypes.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/physics/components/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"
#include "views/EntityRef.h"
#include "views/RegisterViewsTypes.h"
#include "views/ViewElement.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Members are built in declaration order: Engine has to come before Physics and Scene, which are
// references to objects the engine hands out.
struct PhysicsListenersTest : ::testing::Test {
    app::Engine Engine;
    physics::PhysicsSystem& Physics = Engine.AddSubsystem(std::make_unique<physics::PhysicsSystem>());
    scene::Scene& Scene = Engine.GetScenes().CreateScene("field");
    ecs::World World;

    void SetUp() override { physics::RegisterPhysicsTypes(Engine.GetTypes()); }

    // Spawns `object` as a new entity with a trigger listener, the way templates do.
    ecs::Entity Spawn(scene::GameObject& object) {
        auto& element = object.AddComponent<views::ViewElement>();
        // Spawn passes the entity and world on to the components in this list, so the listener
        // must be listed before Spawn runs or it has no entity to report to.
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
        // The collider sits one level below the wall, so whoever resolves the wall's entity from
        // it has to climb the parents.
        part.GetTransform().SetParent(&wall.GetTransform(), false);
        part.AddComponent<physics::BoxCollider>().SetTrigger(true);
        // No ViewElement lists this listener, so spawning the wall leaves it without an entity;
        // the test assigns one by hand.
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
    // Spawning also gives each object its EntityRef, the link by which the other side's listener
    // finds the entity. It has to happen before the first frame, or an early overlap would name
    // nobody.
    const ecs::Entity ballEntity = Spawn(ball);
    const ecs::Entity wallEntity = Spawn(wall);
    // The child's listener reports to the wall's entity, as a template would wire it.
    wall.GetTransform().GetChild(0).GetGameObject().GetComponent<views::TriggerListener>().Entity =
        wallEntity;

    // Stops at the first frame with the component. Thirty frames at 1/60 s are half a second, in
    // which a ball at 10 units per second covers about 5 units, well past the wall at z = 2.
    for (int i = 0; i < 30 && !World.Has<views::Triggered>(ballEntity); ++i)
        Frames(1);
    // Asserted before reading, because Get adds a component that is missing: without the stop, the
    // checks below would compare a fresh default instead of reporting that no overlap came.
    ASSERT_TRUE(World.Has<views::Triggered>(ballEntity));
    ASSERT_TRUE(World.Has<views::Triggered>(wallEntity));
    EXPECT_EQ(World.Get<views::Triggered>(ballEntity).Other, wallEntity)
        << "found through the collider's parent";
    EXPECT_EQ(World.Get<views::Triggered>(wallEntity).Other, ballEntity);
    // Collider is the other party's collider, here the ball's sphere, looked up through its base
    // type.
    EXPECT_EQ(World.Get<views::Triggered>(wallEntity).Collider.TryGet(),
              ball.TryGetComponent<physics::Collider>());
}

TEST_F(PhysicsListenersTest, OtherWithoutEntityIsNullAndTheLastOverlapWins) {
    // The balls start 2 units on either side of the gate at z = 2 and move towards it at equal
    // speed, so which overlap is reported first is left open. Neither is passed to Spawn, so
    // neither carries an entity.
    scene::GameObject& first = Ball({0, 0, 0}, {0, 0, 10});
    scene::GameObject& second = Ball({0, 0, 4}, {0, 0, -10});
    scene::GameObject& gate = Scene.CreateObject("Gate");
    gate.GetTransform().SetPosition({0, 0, 2});
    gate.AddComponent<physics::BoxCollider>().SetTrigger(true);
    const ecs::Entity gateEntity = Spawn(gate);

    for (int i = 0; i < 30 && !World.Has<views::Triggered>(gateEntity); ++i)
        Frames(1);
    ASSERT_TRUE(World.Has<views::Triggered>(gateEntity));
    EXPECT_TRUE(World.Get<views::Triggered>(gateEntity).Other.IsNull()) << "neither ball has an entity";

    // Told in a known order, later notifications overwrite the one component, whichever the first.
    auto& listener = gate.GetComponent<views::TriggerListener>();
    // The order second, first, second makes each round end on a different ball from the round
    // before, so a listener that kept its earlier record would fail whichever ball physics
    // reported first.
    for (scene::GameObject* last : {&second, &first, &second}) {
        // The label tells the balls apart by side: second came from z = 4, so it is the one beyond
        // the gate's middle at z = 2.
        SCOPED_TRACE(last->GetTransform().GetPosition().z > 2.0f ? "second last" : "first last");
        scene::GameObject* other = last == &first ? &second : &first;
        // Calls the listener directly, with no engine step in between, so the order of the two
        // notifications is fixed.
        listener.OnTriggerEnter(other->GetComponent<physics::SphereCollider>());
        listener.OnTriggerEnter(last->GetComponent<physics::SphereCollider>());
        // One record in the whole pool: the second notification replaced the first instead of
        // adding to it.
        EXPECT_EQ(World.GetPool<views::Triggered>().Count(), 1u);
        EXPECT_EQ(World.Get<views::Triggered>(gateEntity).Collider.TryGet(),
                  last->TryGetComponent<physics::Collider>());
    }
}

TEST_F(PhysicsListenersTest, RigidbodyRefPublishesItsBodyAtSpawn) {
    scene::GameObject& ball = Ball({0, 0, 0}, {0, 0, 0});
    auto& ref = ball.AddComponent<views::RigidbodyRef>();
    // The body must be set before Spawn, since the component is published during the spawn and no
    // frame is stepped afterwards.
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
    // The returned group stays empty because the provider puts its two systems into the group
    // passed as second argument, here end. That lets contacts live until the end group runs.
    EXPECT_EQ(group->Size(), 0u);
    EXPECT_EQ(end.Size(), 2u);
    end.Init();
    const ecs::Entity e = world.CreateEntity();
    // Get adds the component when the entity lacks it, so these lines stand in for the listeners.
    e.Get<views::Triggered>();
    e.Get<views::Collidied>();
    e.Get<views::RigidbodyComponent>(); // keeps the entity alive
    end.Run();
    EXPECT_FALSE(e.Has<views::Triggered>());
    EXPECT_FALSE(e.Has<views::Collidied>());
    EXPECT_TRUE(e.IsAlive());
}

// A contact read by a per-frame system while the physics provider runs in the fixed step: the
// record outlives its fixed step, and the other party may be destroyed before the reader sees it.
class ContactReader final : public scene::Component, public core::ISystemsProvider {
public:
    // A snapshot of plain values taken while the system runs. The checks happen after the loop,
    // when the references in the record may already have expired, so liveness has to be noted on
    // the spot.
    struct Read {
        std::int64_t Frame = 0;
        bool ObjectAlive = false;
        bool TransformAlive = false;
        bool ColliderAlive = false;
        bool BodyAlive = false;
        ecs::Entity Other;
        glm::vec3 Normal{0.0f};
    };
    std::vector<Read> Reads;
    // A Ref rather than a pointer: once the object is gone it resolves to null, and the second
    // read skips the destroy call.
    scene::Ref<scene::GameObject> DestroyOnContact;

    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems&, ecs::Systems&) override {
        class Reader final : public ecs::IRunSystem {
        public:
            explicit Reader(ContactReader& owner) : _owner(owner) {}
            void Inject(ecs::Injector& in) override { in.Filter(_contacts); }
            void Run() override {
                for (ecs::Entity e : _contacts) {
                    const views::Collidied& c = _contacts.Get<views::Collidied>(e);
                    // The read is stored before the victim is destroyed, so the first entry
                    // describes a living party and the next one a missing party. The frame number
                    // lets the test prove the two are consecutive.
                    _owner.Reads.push_back({_owner.GetSceneManager().GetClock().GetFrameCount(),
                                            c.Collision.TryGetGameObject() != nullptr,
                                            c.Collision.TryGetTransform() != nullptr,
                                            c.Collision.OtherCollider.IsAlive(),
                                            c.Collision.OtherBody.IsAlive(), c.Other, c.Collision.Normal});
                    // Gone at the end of this frame, while the record stays until the next fixed step.
                    if (scene::GameObject* victim = _owner.DestroyOnContact.TryGet()) victim->Destroy();
                }
            }

        private:
            ContactReader& _owner;
            ecs::Filter<ecs::Inc<views::Collidied>> _contacts;
        };
        // The system keeps a reference to this component, so the component has to outlive the
        // group returned here.
        auto group = std::make_unique<ecs::Systems>(world, "Reader");
        group->Add<Reader>(*this);
        return group;
    }
};

TEST(CollisionListenerTests, AFixedStepContactReadsItsDestroyedPartyAsAbsent) {
    support::TempAssets assets;
    assets.Write("config/UPhysicsProvider.json", R"({ "type": "UPhysicsProvider" })");
    support::HeadlessEngineSettings settings;
    settings.Assets = assets.GetRoot();
    settings.RegisterTypes = [](scene::TypeRegistry& types) {
        core::RegisterCoreTypes(types);
        physics::RegisterPhysicsTypes(types);
        views::RegisterViewsTypes(types);
        types.RegisterComponent<ContactReader>("ContactReader");
    };
    support::HeadlessEngine engine(settings);
    app::Engine& e = engine.GetEngine();
    e.AddSubsystem(std::make_unique<physics::PhysicsSystem>());
    // Three frames to a fixed step: the record is read on frames without one.
    e.GetClock().SetFixedDeltaTime(0.05);
    scene::Scene& field = engine.GetScenes().CreateScene("field");

    auto ball = [&](const char* name, float x, float vx) -> scene::GameObject& {
        scene::GameObject& o = field.CreateObject(name);
        o.GetTransform().SetPosition({x, 0, 0});
        o.AddComponent<physics::Rigidbody>().SetVelocity({vx, 0, 0});
        o.AddComponent<physics::SphereCollider>().SetRadius(0.25f);
        return o;
    };
    // The centres start 2 units apart and the radii take up 0.5, leaving 1.5 to close at 20 units
    // per second. That is 0.075 s, so contact falls within the second fixed step of 0.05 s.
    scene::GameObject& hitter = ball("Hitter", -1.0f, 10.0f);
    scene::GameObject& target = ball("Target", 1.0f, -10.0f);
    auto& listener = hitter.AddComponent<views::CollisionListener>();

    scene::GameObject& hostObject = field.CreateObject("Host");
    // The host stays inactive while its provider lists are filled; its world is fetched only after
    // activation.
    hostObject.SetActive(false);
    auto& host = hostObject.AddComponent<core::EcsStartup>();
    auto& reader = hostObject.AddComponent<ContactReader>();
    // The reader goes into the per-frame list and the physics provider into the fixed-step list.
    // This split is what lets a record survive into frames that have no fixed step.
    host._systemProviders = {&reader};
    host._fixedStepSystemProviders = {
        &e.GetAssets().LoadConfig<views::UPhysicsProvider>("config/UPhysicsProvider.json")};
    hostObject.SetActive(true);
    ecs::World& world = *host.TryGetWorld();
    // Done by hand in place of a ViewElement spawn, and only now because the entity must belong to
    // the host's world.
    listener.EntityInit(world.CreateEntity(), world, false);
    const ecs::Entity targetEntity = world.CreateEntity();
    world.Get<views::RigidbodyComponent>(targetEntity); // keeps the entity alive
    // The target has no listener of its own; this link is what lets the hitter's record name its
    // entity.
    target.AddComponent<views::EntityRef>().Entity = targetEntity;
    reader.DestroyOnContact = &target;

    for (int i = 0; i < 60 && reader.Reads.size() < 2; ++i)
        engine.Step();
    ASSERT_GE(reader.Reads.size(), 2u) << "the record lives on past the frame of its fixed step";
    const ContactReader::Read& fresh = reader.Reads[0];
    EXPECT_TRUE(fresh.ObjectAlive && fresh.TransformAlive && fresh.ColliderAlive && fresh.BodyAlive);
    EXPECT_EQ(fresh.Other, targetEntity);
    EXPECT_LT(fresh.Normal.x, -0.9f) << "from the target towards the hitter";
    const ContactReader::Read& late = reader.Reads[1];
    // One frame apart with three frames to a fixed step: the second read sees the same record
    // again, not a new contact.
    EXPECT_EQ(late.Frame, fresh.Frame + 1);
    EXPECT_FALSE(late.ObjectAlive);
    EXPECT_FALSE(late.TransformAlive);
    EXPECT_FALSE(late.ColliderAlive);
    EXPECT_FALSE(late.BodyAlive);
    EXPECT_EQ(late.Other, targetEntity) << "the entity outlives the object it was spawned from";

    // The next fixed step's end group removes it.
    for (int i = 0; i < 3; ++i)
        engine.Step();
    // With the target destroyed no further contact can refill the pool, so zero shows that the
    // record was removed.
    EXPECT_EQ(world.GetPool<views::Collidied>().Count(), 0u);
}

} // namespace
