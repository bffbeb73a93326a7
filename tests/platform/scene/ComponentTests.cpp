/*
 * Steps a headless engine frame by frame to check the two ways a component does work later: calls
 * by method name after a delay, and coroutine routines. Delayed calls are counted in Probe's
 * Fired, routine turns in Beats. Both must stop on request; a call must also die with its
 * component, and a routine when its object is deactivated.
 */
#include "platform/scene/Component.h"

#include "platform/scene/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

using namespace platform;
using support::Probe;

namespace {

class Pulse final : public scene::Component {
public:
    int Beats = 0;
    // Counts before it waits, so the first beat falls inside StartRoutine and each later frame
    // adds one. It never ends by itself.
    time::Routine Beat() {
        for (;;) {
            ++Beats;
            co_await time::WaitForNextFrame{};
        }
    }
};

TEST(ComponentTest, DelayedCallsByNameRunInScaledTimeAndNeverReachADestroyedComponent) {
    support::HeadlessEngine engine({.RegisterTypes = support::RegisterTestTypes});
    auto& scene = engine.GetScenes().CreateScene("S");
    auto& a = scene.CreateObject("A").AddComponent<Probe>();
    auto& b = scene.CreateObject("B").AddComponent<Probe>();
    EXPECT_FALSE(a.Invoke("NoSuchMethod", 0.1f));
    ASSERT_TRUE(a.Invoke("Fire", 0.3f));
    ASSERT_TRUE(b.Invoke("Fire", 0.3f));
    EXPECT_TRUE(a.IsInvoking());
    // B's call is still pending here. The reference `b` must not be used once the next step has
    // destroyed the object.
    b.GetGameObject().Destroy();
    engine.Step(17);
    EXPECT_EQ(a.Fired, 0);
    engine.Step(1); // 0.3 s is 18 frames exactly, not one more
    EXPECT_EQ(a.Fired, 1);
    EXPECT_FALSE(a.IsInvoking());

    ASSERT_TRUE(a.InvokeRepeating("Fire", 0.0f, 0.1f));
    engine.Step(30);
    a.CancelInvoke();
    const int fired = a.Fired;
    // At 60 frames a second 0.1 s is 6 frames, so 30 frames hold at least five calls.
    EXPECT_GE(fired, 5);
    engine.Step(30);
    EXPECT_EQ(a.Fired, fired);
}

TEST(ComponentTest, RoutinesStopWhenTheirObjectLeavesTheActiveHierarchyOrOnRequest) {
    support::HeadlessEngine engine;
    auto& scene = engine.GetScenes().CreateScene("S");
    auto& object = scene.CreateObject("P");
    auto& pulse = object.AddComponent<Pulse>();
    pulse.StartRoutine(pulse.Beat());
    engine.Step(3);
    EXPECT_EQ(pulse.Beats, 4);
    object.SetActive(false);
    engine.Step(3);
    object.SetActive(true);
    engine.Step(3);
    EXPECT_EQ(pulse.Beats, 4) << "a routine does not come back with its object";

    const time::RoutineId id = pulse.StartRoutine(pulse.Beat());
    engine.Step(2);
    // The 4 beats from before, one at the start of the new routine and one for each of two frames.
    EXPECT_EQ(pulse.Beats, 7);
    pulse.StopRoutine(id);
    engine.Step(2);
    EXPECT_EQ(pulse.Beats, 7);
}

} // namespace
