/*
 * Checks how a ViewElement ties a scene object to an entity. Spawn runs OnSpawn, then initialises
 * the listed view components, leaving an EntityRef on the object and an EngineView on the entity;
 * the element itself goes at the end of the frame. Allocate does the same to a copy and keeps the
 * original as a template. The tests read the order of calls from a shared log and step the engine
 * wherever a removal or destruction is deferred.
 */
#include "views/ViewElement.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "views/EngineView.h"
#include "views/EntityRef.h"
#include "views/RegisterViewsTypes.h"

#include <gtest/gtest.h>

using namespace platform::scene;

namespace {

// One log for all views and templates, living as long as the process, so the fixture clears it
// before each test.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class RecordingView final : public views::ViewComponent {
public:
    std::string Label;
    ecs::Entity Received;
    void EntityInit(ecs::Entity e, ecs::World&, bool parentOnScene) override {
        Received = e;
        // The label is read at the time of the call, so it must be set before Spawn reaches the
        // view. A view labelled "listed" logs "listed:init" or "listed:init-no-parent".
        Calls().push_back(Label + (parentOnScene ? ":init" : ":init-no-parent"));
    }
};

struct Health {
    int Value;
};

// A template in the usual shape: base OnSpawn first, its own component, then a view component it
// adds to its object and appends to the list.
class TestTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override {
        Calls().push_back("OnSpawn");
        ViewElement::OnSpawn(entity, world);
        world.Get<Health>(entity).Value = 3;
        auto& added = GetGameObject().AddComponent<RecordingView>();
        added.Label = "appended";
        // Appending here is early enough: Spawn goes through the list only after OnSpawn returns,
        // so this view is initialised in the same spawn, after those already listed.
        _components.emplace_back(&added);
    }
};

struct ViewElementTest : ::testing::Test {
    support::HeadlessEngine engine{{.RegisterTypes = views::RegisterViewsTypes}};
    Scene& scene = engine.GetScenes().CreateScene("Test");
    ecs::World world;
    void SetUp() override { Calls().clear(); }
};

TEST_F(ViewElementTest, SpawnLinksBothWaysInitialisesListedThenAppendedViewsAndLeavesAtFrameEnd) {
    GameObject& object = scene.CreateObject("Ball");
    auto& listed = object.AddComponent<RecordingView>();
    listed.Label = "listed";
    auto& element = object.AddComponent<TestTemplate>();
    element._components.emplace_back(&listed);

    const ecs::Entity e = world.CreateEntity();
    element.Spawn(e, world);

    // The plain ":init" endings also show that Spawn passes true for parentOnScene, although this
    // object was given no parent.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnSpawn", "listed:init", "appended:init"}));
    EXPECT_EQ(listed.Received, e);
    ASSERT_NE(object.TryGetComponent<views::EntityRef>(), nullptr);
    EXPECT_EQ(object.TryGetComponent<views::EntityRef>()->Entity, e);
    EXPECT_EQ(world.Get<views::EngineView>(e).SceneObject.TryGet(), &object);
    EXPECT_EQ(world.Get<views::EngineView>(e).Transform.TryGet(), &object.GetTransform());
    EXPECT_EQ(world.Get<Health>(e).Value, 3);

    EXPECT_NE(object.TryGetComponent<views::ViewElement>(), nullptr) << "still there until the frame ends";
    // Removal of the element is deferred, so it takes a full step to see it gone.
    engine.Step();
    EXPECT_EQ(object.TryGetComponent<views::ViewElement>(), nullptr);
    EXPECT_NE(object.TryGetComponent<views::EntityRef>(), nullptr) << "the object keeps its EntityRef";
}

TEST_F(ViewElementTest, EmptyListStillSpawnsAndRemovesTheElement) {
    GameObject& object = scene.CreateObject("Wall");
    auto& element = object.AddComponent<views::ViewElement>();
    const ecs::Entity e = world.CreateEntity();
    element.Spawn(e, world);
    engine.Step();
    EXPECT_EQ(object.TryGetComponent<views::ViewElement>(), nullptr);
    EXPECT_TRUE(world.Has<views::EngineView>(e));
}

TEST_F(ViewElementTest, EngineViewResetDestroysTheObjectOrOnlyClearsWhenItIsGone) {
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    // The references a and b dangle once their objects are destroyed; a Ref can still be asked and
    // then gives null.
    const Ref<GameObject> refA(a), refB(b);
    const ecs::Entity ea = world.CreateEntity();
    const ecs::Entity eb = world.CreateEntity();
    a.AddComponent<views::ViewElement>().Spawn(ea, world);
    b.AddComponent<views::ViewElement>().Spawn(eb, world);
    // A second component for eb, so that removing its EngineView below does not take its last one
    // and end the entity.
    world.Get<Health>(eb);

    // Destroying the entity resets its EngineView, and that reset destroys the object; the step
    // lets the destruction take effect.
    ea.Destroy();
    engine.Step();
    EXPECT_EQ(refA.TryGet(), nullptr) << "destroying the entity destroys its object";

    b.Destroy();
    engine.Step();
    EXPECT_TRUE(eb.IsAlive()) << "no link from object to entity";
    // The component outlasts the object, so code reading an EngineView has to test SceneObject
    // before using it.
    EXPECT_FALSE(world.Get<views::EngineView>(eb).SceneObject.IsAlive());
    eb.Remove<views::EngineView>(); // only clears: nothing left to destroy
    EXPECT_TRUE(eb.IsAlive());
}

TEST_F(ViewElementTest, AllocateSpawnsACopyAndLeavesTheTemplateInPlace) {
    GameObject& original = scene.CreateObject("Template");
    original.GetTransform().SetPosition({1, 2, 3});
    auto& element = original.AddComponent<views::ViewElement>();
    const ecs::Entity first = world.CreateEntity();
    const ecs::Entity second = world.CreateEntity();
    // Allocating twice from one element shows that the first call does not use up the template.
    element.Allocate(first, world);
    element.Allocate(second, world);
    // The step gives a wrongly scheduled removal of the original's element time to happen, and
    // lets the copies lose theirs.
    engine.Step();

    EXPECT_NE(original.TryGetComponent<views::ViewElement>(), nullptr);
    // Only the copies are linked to entities; an EntityRef here would mean that the template
    // itself had been spawned.
    EXPECT_EQ(original.TryGetComponent<views::EntityRef>(), nullptr);
    GameObject* copy = world.Get<views::EngineView>(second).SceneObject.TryGet();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    // The copy takes over the template's position, with no parent to offset it.
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform().TryGetParent(), nullptr);
    EXPECT_EQ(copy->TryGetComponent<views::EntityRef>()->Entity, second);
    EXPECT_EQ(copy->TryGetComponent<views::ViewElement>(), nullptr);
}

} // namespace
