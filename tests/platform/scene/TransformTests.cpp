#include "platform/scene/Transform.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/HeadlessEngine.h"

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace platform::scene;

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
bool Near(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

TEST(TransformTest, WorldValuesComposeThroughParentsAndReparentingKeepsTheWorldPose) {
    support::HeadlessEngine engine;
    Scene& scene = engine.GetScenes().CreateScene("T");
    Transform& a = scene.CreateObject("A").GetTransform();
    Transform& b = scene.CreateObject("B").GetTransform();
    Transform& c = scene.CreateObject("C").GetTransform();
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalEulerAngles({0, 90, 0});
    a.SetLocalScale({2, 2, 2});
    b.SetParent(&a, false);
    b.SetLocalPosition({0, 0, 1});
    // Local +z under a 90° yaw is world +x, scaled by 2.
    EXPECT_TRUE(Near(b.GetPosition(), {12, 0, 0}));
    EXPECT_TRUE(Near(b.GetLossyScale(), {2, 2, 2}));

    c.SetPosition({1, 2, 3});
    c.SetEulerAngles({0, 45, 0});
    const glm::quat before = c.GetRotation();
    ASSERT_TRUE(c.SetParent(&b));
    EXPECT_TRUE(Near(c.GetPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(c.GetRotation(), before));
    EXPECT_TRUE(Near(c.GetLossyScale(), {1, 1, 1}));
    EXPECT_EQ(scene.GetRootObjects().size(), 1u);
    EXPECT_EQ(b.GetChildCount(), 1u);

    EXPECT_FALSE(a.SetParent(&c)) << "a parent cannot move under its own descendant";
    EXPECT_EQ(a.TryFind("B/C"), &c);
    ASSERT_TRUE(c.SetParent(nullptr));
    EXPECT_TRUE(Near(c.GetPosition(), {1, 2, 3}));
    EXPECT_EQ(scene.GetRootObjects().size(), 2u);
}

// World values are cached: every change of a local value, of an ancestor or of the parent itself
// must reach every cached descendant, read in any order.
TEST(TransformTest, CachedWorldValuesFollowEveryChangeUpTheChain) {
    support::HeadlessEngine engine;
    Scene& scene = engine.GetScenes().CreateScene("T");
    Transform& root = scene.CreateObject("Root").GetTransform();
    Transform& mid = scene.CreateObject("Mid").GetTransform();
    Transform& leaf = scene.CreateObject("Leaf").GetTransform();
    Transform& other = scene.CreateObject("Other").GetTransform();
    mid.SetParent(&root, false);
    leaf.SetParent(&mid, false);
    mid.SetLocalPosition({0, 0, 1});
    leaf.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(leaf.GetPosition(), {1, 0, 1})); // caches the whole chain

    root.SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(Near(leaf.GetPosition(), {6, 0, 1}));
    root.SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(mid.GetPosition(), {6, 0, 0}));   // +z under a 90° yaw is +x
    EXPECT_TRUE(Near(leaf.GetPosition(), {6, 0, -1})); // +x is -z
    root.SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Near(leaf.GetLossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(leaf.GetPosition(), {7, 0, -2}));
    EXPECT_TRUE(Near(leaf.InverseTransformPoint(leaf.GetPosition()), {0, 0, 0}));

    // Setting a world position under a moved parent uses the parent's current inverse.
    leaf.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(leaf.GetPosition(), {0, 0, 0}));
    root.SetLocalPosition({0, 0, 0});
    EXPECT_FALSE(Near(leaf.GetPosition(), {0, 0, 0}));

    // A new parent moves the cached subtree with it.
    other.SetLocalPosition({0, 10, 0});
    ASSERT_TRUE(mid.SetParent(&other, false));
    EXPECT_TRUE(Near(mid.GetPosition(), {0, 10, 1}));
    EXPECT_TRUE(Near(leaf.GetPosition(), mid.TransformPoint(leaf.GetLocalPosition())));
    EXPECT_TRUE(Near(leaf.GetRotation(), mid.GetRotation() * leaf.GetLocalRotation()));
}

// Marking skips children already known dirty and writes of the value held: a child read between
// two moves of its parent, or a sibling never read, must still follow every move.
TEST(TransformTest, ChildrenReadBetweenMovesOfTheirParentFollowEachMove) {
    support::HeadlessEngine engine;
    Scene& scene = engine.GetScenes().CreateScene("T");
    Transform& root = scene.CreateObject("Root").GetTransform();
    Transform& read = scene.CreateObject("Read").GetTransform();
    Transform& unread = scene.CreateObject("Unread").GetTransform();
    Transform& leaf = scene.CreateObject("Leaf").GetTransform();
    read.SetParent(&root, false);
    unread.SetParent(&root, false);
    leaf.SetParent(&read, false);
    leaf.SetLocalPosition({0, 0, 1});
    for (int move = 1; move <= 3; ++move) {
        root.SetLocalPosition({float(move), 0, 0});
        root.SetLocalPosition({float(move), 0, 0}); // the same value again
        EXPECT_TRUE(Near(read.GetPosition(), {float(move), 0, 0})) << "move " << move;
        EXPECT_TRUE(Near(leaf.GetPosition(), {float(move), 0, 1})) << "move " << move;
    }
    EXPECT_TRUE(Near(unread.GetPosition(), {3, 0, 0}));
    read.SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(Near(leaf.GetPosition(), {3, 5, 1}));

    // The held value is compared by its bits: a signed zero is still stored.
    leaf.SetLocalPosition({-0.0f, 0, 1});
    EXPECT_TRUE(std::signbit(leaf.GetLocalPosition().x));
}

TEST(TransformTest, ParentingUnderAnotherSceneMovesTheSubtree) {
    support::HeadlessEngine engine;
    Scene& one = engine.GetScenes().CreateScene("One");
    Scene& two = engine.GetScenes().CreateScene("Two");
    GameObject& mover = one.CreateObject("Mover");
    GameObject& rider = one.CreateObject("Rider");
    rider.GetTransform().SetParent(&mover.GetTransform());
    GameObject& host = two.CreateObject("Host");
    mover.GetTransform().SetParent(&host.GetTransform());
    EXPECT_EQ(&mover.GetScene(), &two);
    EXPECT_EQ(&rider.GetScene(), &two);
    EXPECT_EQ(one.GetObjectCount(), 0u);
    EXPECT_EQ(two.GetObjectCount(), 3u);
}

} // namespace
