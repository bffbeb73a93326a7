/*
 * Checks the life of game objects and components by comparing the exact order in which their hooks
 * write to a shared log. Each test builds a small hierarchy, changes it, steps the engine and
 * reads the log, which has to be cleared between phases. Destruction takes effect at the end of a
 * frame, so handles and counts are checked both before and after a step. The later tests cover the
 * per-hook walks: which components are in them, in what order, and what happens when the hierarchy
 * changes during one.
 */
#include "platform/scene/GameObject.h"

#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/RegisterRenderTypes.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace platform::scene;
using support::Probe;
using support::ProbeLog;

namespace {

// The scene is owned by the engine, so the engine must be declared first. The log is shared by all
// tests in the process, hence the clear before each one.
struct GameObjectTest : ::testing::Test {
    support::HeadlessEngine engine{{.RegisterTypes = support::RegisterTestTypes}};
    Scene& scene = engine.GetScenes().CreateScene("Test");
    void SetUp() override { ProbeLog().clear(); }
    // On an active object AddComponent runs Awake and OnEnable before it returns, so those two
    // hooks log the default label "probe" and only later ones use `label`. On an inactive object
    // they wait, and log the label given here.
    Probe& AddProbe(GameObject& o, std::string label, bool logUpdates = false) {
        auto& p = o.AddComponent<Probe>();
        p.Label = std::move(label);
        p.LogUpdates = logUpdates;
        return p;
    }
};

using Log = std::vector<std::string>;

TEST_F(GameObjectTest, HooksRunInFrameOrderAndDestroyWaitsForTheEndOfTheFrame) {
    GameObject& o = scene.CreateObject("A");
    // The label is set after Awake and OnEnable, which therefore log the default label.
    Probe& p = AddProbe(o, "a", true);
    EXPECT_EQ(ProbeLog(), (Log{"probe:Awake", "probe:OnEnable"}));
    ProbeLog().clear();

    engine.Step(); // 1/60 s: no fixed step is due yet
    EXPECT_EQ(ProbeLog(), (Log{"a:Start", "a:Update", "a:LateUpdate"}));
    ProbeLog().clear();
    engine.Step(); // accumulated 2/60 s > 0.02 s: one fixed step before Update
    EXPECT_EQ(ProbeLog(), (Log{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    ProbeLog().clear();

    // A Ref notices the destruction and turns null, while the plain references `o` and `p` dangle
    // after the next step. From there on only the handle may be asked.
    Ref<Probe> ref(p);
    o.Destroy();
    EXPECT_EQ(ref.TryGet(), &p) << "destruction is deferred to the end of the frame";
    EXPECT_TRUE(o.IsDestroyPending());
    // The pending object is skipped by Update and LateUpdate in this frame, then disabled and
    // destroyed at its end.
    engine.Step();
    EXPECT_EQ(ProbeLog(), (Log{"a:OnDisable", "a:OnDestroy"})) << "a destroyed object gets no more updates";
    EXPECT_EQ(ref.TryGet(), nullptr);
    EXPECT_TRUE(scene.GetRootObjects().empty());
}

TEST_F(GameObjectTest, ActivationFollowsTheHierarchyAndEnabledFlags) {
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.SetActive(false);
    // Adding to a child of an inactive parent gives a component that has not been awakened. The
    // child's own flag is still on: IsActiveSelf and IsActiveInHierarchy differ because of the
    // parent alone.
    Probe& p = AddProbe(child, "c");
    EXPECT_TRUE(ProbeLog().empty()) << "no Awake while the object is inactive in the hierarchy";
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());

    p.Label = "c";
    parent.SetActive(true);
    EXPECT_EQ(ProbeLog(), (Log{"c:Awake", "c:OnEnable"}));
    ProbeLog().clear();

    // Only real changes call hooks. The second disable changes nothing, and turning the parent off
    // and on does not touch a disabled component, so five calls leave one OnDisable and one
    // OnEnable.
    p.SetEnabled(false);
    p.SetEnabled(false);
    parent.SetActive(false);
    parent.SetActive(true); // still disabled: nothing
    p.SetEnabled(true);
    EXPECT_EQ(ProbeLog(), (Log{"c:OnDisable", "c:OnEnable"}));
    EXPECT_TRUE(p.IsActiveAndEnabled());
    ProbeLog().clear();

    engine.Step();
    EXPECT_EQ(ProbeLog(), (Log{"c:Start"})) << "Start runs once, on the first frame after activation";
    parent.SetActive(false);
    parent.SetActive(true);
    engine.Step();
    // The log was not cleared after the first frame, so its c:Start is the earlier one. Switching
    // the parent off and on repeats OnDisable and OnEnable but not Start.
    EXPECT_EQ(ProbeLog(), (Log{"c:Start", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(GameObjectTest, ComponentLookupsOnObjectDescendantsAndAncestors) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& mid = scene.CreateObject("Mid");
    GameObject& leaf = scene.CreateObject("Leaf");
    GameObject& hidden = scene.CreateObject("Hidden");
    mid.GetTransform().SetParent(&root.GetTransform());
    leaf.GetTransform().SetParent(&mid.GetTransform());
    hidden.GetTransform().SetParent(&root.GetTransform());
    hidden.SetActive(false);
    Probe& rootProbe = AddProbe(root, "root");
    auto& midOther = mid.AddComponent<support::OtherProbe>();
    Probe& leafProbe = AddProbe(leaf, "leaf");
    Probe& hiddenProbe = AddProbe(hidden, "hidden");

    // Root's own probe is found before those of its descendants. OtherProbe derives from Probe, so
    // Mid's component answers to both types.
    EXPECT_EQ(root.TryGetComponent<Probe>(), &rootProbe);
    EXPECT_EQ(root.TryGetComponent<support::OtherProbe>(), nullptr);
    EXPECT_EQ(mid.TryGetComponent<Probe>(), &midOther) << "a derived type matches a lookup of its base";
    EXPECT_EQ(root.TryGetComponentInChildren<support::OtherProbe>(), &midOther);
    EXPECT_EQ(leaf.TryGetComponentInParent<support::OtherProbe>(), &midOther);

    std::vector<Probe*> found;
    root.GetComponentsInChildren(found);
    // Hidden is a child of Root but inactive, so it is left out unless the second argument asks
    // for inactive objects too.
    EXPECT_EQ(found, (std::vector<Probe*>{&rootProbe, &midOther, &leafProbe})) << "parents before children";
    found.clear();
    root.GetComponentsInChildren(found, true);
    EXPECT_EQ(found, (std::vector<Probe*>{&rootProbe, &midOther, &leafProbe, &hiddenProbe}));
    found.clear();
    leaf.GetComponentsInParent(found);
    EXPECT_EQ(found, (std::vector<Probe*>{&leafProbe, &midOther, &rootProbe})) << "nearest first";
    // The same rule holds for the object the search starts from: an inactive object does not find
    // even its own component without the flag.
    EXPECT_EQ(hidden.TryGetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(hidden.TryGetComponentInChildren<Probe>(true), &hiddenProbe);
    // Mid's OtherProbe does not count, since this lookup stays on the object itself. Where the Try
    // form returns null, this one throws.
    EXPECT_THROW(root.GetComponent<support::OtherProbe>(), std::logic_error);
}

TEST_F(GameObjectTest, RemovingAComponentAndDestroyingASubtreeInvalidateTheirHandles) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& child = scene.CreateObject("Child");
    child.GetTransform().SetParent(&root.GetTransform());
    Probe& a = AddProbe(root, "a");
    Probe& b = AddProbe(root, "b");
    Probe& c = AddProbe(child, "c");
    a.Label = "a";
    b.Label = "b";
    c.Label = "c";
    Ref<Probe> refA(a), refC(c);
    Ref<GameObject> refChild(child);
    ProbeLog().clear();

    root.RemoveComponent(a);
    // Removal waits for the end of the frame, so `a` is still counted along with `b`. The
    // transform is not part of this count.
    EXPECT_EQ(root.GetComponentCount(), 2u);
    engine.Step();
    EXPECT_FALSE(refA);
    EXPECT_EQ(root.GetComponentCount(), 1u);
    EXPECT_EQ(root.TryGetComponent<Probe>(), &b);
    // `a` was marked before its first frame, so it never gets Start. It was awake and enabled,
    // though, so it still gets OnDisable and OnDestroy, after the others have started.
    EXPECT_EQ(ProbeLog(), (Log{"b:Start", "c:Start", "a:OnDisable", "a:OnDestroy"}));

    ProbeLog().clear();
    root.Destroy();
    // The second call has no further effect: each hook appears only once below.
    root.Destroy();
    engine.Step();
    // The whole subtree is disabled before any of it is destroyed, parent before child in both
    // rounds. An OnDisable can thus still reach the other components of the tree.
    EXPECT_EQ(ProbeLog(), (Log{"b:OnDisable", "c:OnDisable", "b:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(refC);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(refChild.TryGet(), nullptr);
    EXPECT_EQ(scene.GetObjectCount(), 0u);
}

TEST_F(GameObjectTest, InstantiateCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    GameObject& outside = scene.CreateObject("Outside");
    GameObject& root = scene.CreateObject("Enemy");
    GameObject& eye = scene.CreateObject("Eye");
    eye.GetTransform().SetParent(&root.GetTransform());
    eye.GetTransform().SetLocalPosition({0, 2, 0});
    eye.SetActive(false);
    root.SetTag("Enemy");
    root.SetLayer(4);
    Probe& p = AddProbe(root, "enemy");
    Probe& eyeProbe = AddProbe(eye, "eye");
    p.Speed = 3.5f;
    p.Items = {1, 2, 3};
    p.Entries = {{"x", 2}};
    // References into the copied tree must point at the copy's own parts afterwards; those to
    // objects outside keep their target. Peer, Anchor and the event's target test the first rule
    // for a component, a transform and a call, Other tests the second.
    p.Peer = &eyeProbe; // inside the copied tree
    p.Anchor = &eye.GetTransform();
    p.Other = &outside; // outside: stays
    p.OnFire.Calls.push_back({RefBase(&eyeProbe), "Fire", {}});

    GameObject& copy = engine.GetScenes().Instantiate(root);
    EXPECT_EQ(copy.GetName(), "Enemy(Clone)");
    EXPECT_EQ(copy.GetTag(), "Enemy");
    EXPECT_EQ(copy.GetLayer(), 4);
    auto& cp = copy.GetComponent<Probe>();
    ASSERT_EQ(copy.GetTransform().GetChildCount(), 1u);
    GameObject& copyEye = copy.GetTransform().GetChild(0).GetGameObject();
    // The eye's own inactive flag is copied as well; the copy does not come up fully active.
    EXPECT_FALSE(copyEye.IsActiveSelf());
    EXPECT_EQ(copyEye.GetTransform().GetLocalPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(cp.Speed, 3.5f);
    EXPECT_EQ(cp.Items, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(cp.Entries.size(), 1u);
    EXPECT_EQ(cp.Entries[0].Weight, 2);
    EXPECT_EQ(cp.Peer.TryGet(), copyEye.TryGetComponent<Probe>());
    EXPECT_EQ(cp.Anchor.TryGet(), &copyEye.GetTransform());
    EXPECT_EQ(cp.Other.TryGet(), &outside);
    // Fires the copy's event: its call must land on the copied eye and leave the original at 0.
    // The copied eye is inactive, which does not stop an event from reaching it.
    cp.OnFire.Invoke();
    EXPECT_EQ(copyEye.GetComponent<Probe>().Fired, 1);
    EXPECT_EQ(eyeProbe.Fired, 0);
}

TEST_F(GameObjectTest, ComponentsAddedDuringAFrameStartOnTheNextStartPass) {
    GameObject& o = scene.CreateObject("A");
    engine.Step();
    // The scene has already run a frame, so this covers a component that arrives late. Update
    // logging is off, which makes Start the last entry in the log.
    Probe& p = AddProbe(o, "late");
    p.Label = "late";
    EXPECT_FALSE(p.IsStarted());
    engine.Step();
    EXPECT_TRUE(p.IsStarted());
    EXPECT_EQ(ProbeLog().back(), "late:Start");
}

/// Overrides no frame hook.
class Quiet final : public Component {};

/// Overrides Update only; acts on its targets from inside the Update walk.
class Switcher final : public Component {
public:
    std::function<void()> Act;
    void Update() override {
        ProbeLog().push_back("switch:Update");
        // The action is taken out of Act before it runs, so it happens once and the next Update
        // finds Act empty.
        if (Act) std::exchange(Act, nullptr)();
    }
};

std::vector<std::string> Updates() {
    std::vector<std::string> out;
    for (const auto& e : ProbeLog()) {
        // The colon matters: "a:FixedUpdate" and "a:LateUpdate" also end in "Update" but not in
        // ":Update".
        if (e.ends_with(":Update")) out.push_back(e);
    }
    return out;
}

TEST_F(GameObjectTest, EachHookWalksOnlyItsOverridersInSceneOrderAlsoAfterMoves) {
    // Created in an order unlike the scene order, beside many objects that override nothing.
    GameObject& r1 = scene.CreateObject("R1");
    // The hierarchy will be R1 with children C1 and C2, then R2, then fifty quiet roots. The
    // components are added in another order, so a walk in order of creation would fail.
    GameObject& r2 = scene.CreateObject("R2");
    GameObject& c1 = scene.CreateObject("C1");
    GameObject& c2 = scene.CreateObject("C2");
    c1.GetTransform().SetParent(&r1.GetTransform());
    c2.GetTransform().SetParent(&r1.GetTransform());
    for (int i = 0; i < 50; ++i)
        scene.CreateObject("Q").AddComponent<Quiet>();
    AddProbe(c2, "c2", true);
    AddProbe(r2, "r2", true);
    c1.AddComponent<Switcher>();
    AddProbe(r1, "r1", true);
    AddProbe(c1, "c1", true);
    engine.Step();
    SceneManager& scenes = engine.GetScenes();
    // Four probes and the switcher override Update. The fifty Quiet components override no hook
    // and must not lengthen any walk.
    EXPECT_EQ(scenes.GetWalkSize(HookUpdate), 5u);
    EXPECT_EQ(scenes.GetWalkSize(HookFixedUpdate), 4u) << "the switcher overrides Update only";
    EXPECT_EQ(scenes.GetWalkSize(HookLateUpdate), 4u);
    // Scene order is parent first, then its children by sibling index, then the next root. On C1
    // the switcher comes before the probe because it was added first.
    EXPECT_EQ(Updates(), (Log{"r1:Update", "switch:Update", "c1:Update", "c2:Update", "r2:Update"}));

    ProbeLog().clear();
    c2.GetTransform().SetSiblingIndex(0);
    // C2 now stands before C1, and R1 with both of them hangs under R2. The order becomes R2, R1,
    // C2, C1, though no component was added or removed.
    r1.GetTransform().SetParent(&r2.GetTransform());
    engine.Step();
    EXPECT_EQ(Updates(), (Log{"r2:Update", "r1:Update", "c2:Update", "switch:Update", "c1:Update"}));
    ProbeLog().clear();
    engine.Step(2);
    for (const char* hook : {":FixedUpdate", ":LateUpdate"}) {
        Log seen;
        for (const auto& e : ProbeLog()) {
            if (e.ends_with(hook)) seen.push_back(e.substr(0, e.find(':')));
        }
        Log expected;
        // Repeats the expected round of four until it is at least as long as what was seen. An
        // incomplete round leaves the lengths unequal and fails the comparison, while the number
        // of fixed steps in two frames need not be known.
        while (expected.size() < seen.size())
            expected.insert(expected.end(), {"r2", "r1", "c2", "c1"});
        EXPECT_FALSE(seen.empty()) << hook;
        EXPECT_EQ(seen, expected) << hook;
    }

    // Places among siblings and roots follow removals, and so does the order a walk takes.
    c2.Destroy();
    // Taken before C3 is created, while the last root is still a quiet one.
    GameObject& lastQuiet = *scene.GetRootObjects().back();
    scene.GetRootObjects()[1]->Destroy(); // the first quiet root, after R2
    GameObject& c3 = scene.CreateObject("C3");
    AddProbe(c3, "c3", true);
    // C3 is created as a root and then moved under R1, where it comes after C1 once C2 is gone. It
    // must no longer count among the roots.
    c3.GetTransform().SetParent(&r1.GetTransform());
    engine.Step();
    EXPECT_EQ(c1.GetTransform().GetSiblingIndex(), 0u);
    EXPECT_EQ(c3.GetTransform().GetSiblingIndex(), 1u);
    EXPECT_EQ(r2.GetTransform().GetSiblingIndex(), 0u);
    // Of the fifty quiet roots one was destroyed, so 49 are left behind R2 and the last has index
    // 49.
    EXPECT_EQ(lastQuiet.GetTransform().GetSiblingIndex(), 49u) << "R2 and 48 quiet roots before it";
    ProbeLog().clear();
    engine.Step();
    EXPECT_EQ(Updates(), (Log{"r2:Update", "r1:Update", "switch:Update", "c1:Update", "c3:Update"}));
}

TEST_F(GameObjectTest, ChangesMadeDuringAWalkActAsInAWalkOverTheHierarchy) {
    // Creation order is scene order here. Actor stands second, so Early lies behind the walk's
    // position when the action runs and the other four lie ahead of it.
    GameObject& early = scene.CreateObject("Early");
    GameObject& actor = scene.CreateObject("Actor");
    GameObject& woken = scene.CreateObject("Woken");
    GameObject& stopped = scene.CreateObject("Stopped");
    GameObject& doomed = scene.CreateObject("Doomed");
    GameObject& hidden = scene.CreateObject("Hidden");
    Probe& e = AddProbe(early, "early", true);
    auto& sw = actor.AddComponent<Switcher>();
    Probe& w = AddProbe(woken, "woken", true);
    Probe& s = AddProbe(stopped, "stopped", true);
    AddProbe(doomed, "doomed", true);
    AddProbe(hidden, "hidden", true);
    // Gets every Start out of the way, so the changes below meet components that are already in
    // the walk.
    engine.Step(); // all started
    e.SetEnabled(false);
    w.SetEnabled(false);
    engine.Step(); // both leave the walk
    ProbeLog().clear();

    sw.Act = [&] {
        e.SetEnabled(true); // before the walk's position: from the next frame
        w.SetEnabled(true); // after it: in this very walk
        // Stopped, Doomed and Hidden were still to come in this walk. Being disabled, destroyed or
        // deactivated must take effect at once, so none of them gets its Update.
        s.SetEnabled(false);
        doomed.Destroy();
        hidden.SetActive(false);
    };
    engine.Step();
    EXPECT_EQ(Updates(), (Log{"switch:Update", "woken:Update"}));
    ProbeLog().clear();
    engine.Step();
    // Early missed the last walk because its place had already been passed. It now runs first
    // again rather than at the end, where it would be if it had simply been appended.
    EXPECT_EQ(Updates(), (Log{"early:Update", "switch:Update", "woken:Update"}));

    // Back on, a component takes its place in scene order again.
    ProbeLog().clear();
    hidden.SetActive(true);
    s.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Updates(),
              (Log{"early:Update", "switch:Update", "woken:Update", "stopped:Update", "hidden:Update"}));
}

TEST(ParticleWalkTest, AnEffectIsWalkedOnlyWhilePlayingAndStillLivesItsLifetime) {
    support::HeadlessEngine engine{
        {.RegisterTypes = [](TypeRegistry& r) { platform::render::components::RegisterRenderTypes(r); }}};
    Scene& scene = engine.GetScenes().CreateScene("Test");
    GameObject& object = scene.CreateObject("Fx");
    object.SetActive(false); // Awake waits until the fields are set
    auto& fx = object.AddComponent<platform::render::components::ParticleSystem>();
    fx.PlayOnAwake = false;
    // Ten particles are born at time 0 and live 0.1 s, longer than the 0.05 s the effect emits.
    // The effect must therefore stay in the walk after emission ends, until the last particle is
    // gone.
    fx.StartLifetime = 0.1f;
    fx.Duration = 0.05f;
    fx.Bursts = {{0.0f, 10}};
    object.SetActive(true);
    engine.Step(2);
    EXPECT_EQ(engine.GetScenes().GetWalkSize(HookUpdate), 0u) << "a quiet effect costs the walk nothing";
    // The second round shows that an effect which has left the walk joins it again on Play.
    for (int round = 0; round < 2; ++round) {
        fx.Play();
        engine.Step();
        EXPECT_EQ(fx.GetParticleCount(), 10) << round;
        EXPECT_EQ(engine.GetScenes().GetWalkSize(HookUpdate), 1u);
        engine.Step(12); // 0.2 s: past the lifetime
        EXPECT_FALSE(fx.IsPlaying());
        // One more frame is run before the walk is measured, so the check holds even if the effect
        // leaves it only in the frame after it stops.
        engine.Step();
        EXPECT_EQ(engine.GetScenes().GetWalkSize(HookUpdate), 0u) << round;
    }
}

} // namespace
