/*
 * Checks that an object with a DestroyInTime component goes away once its life time has passed in
 * scaled game time, counted in frames of 1/60 s.
 */
#include "utils/DestroyInTime.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

namespace scene = platform::scene;

struct DestroyInTimeTest : ::testing::Test {
    support::HeadlessEngine engine;
    scene::Scene& loaded = engine.GetScenes().CreateScene("Test");

    scene::Ref<scene::GameObject> Make(float lifeTime) {
        scene::GameObject& o = loaded.CreateObject("Effect");
        // The object is inactive while the component is added, so LifeTime is already set when the
        // component first becomes active.
        o.SetActive(false);
        o.AddComponent<utils::DestroyInTime>().LifeTime = lifeTime;
        o.SetActive(true);
        return o;
    }
};

TEST_F(DestroyInTimeTest, DestroysTheObjectAfterItsLifeTimeOfScaledTime) {
    auto effect = Make(0.5f);
    engine.Step(24); // 0.4 s
    EXPECT_TRUE(effect.IsAlive());
    engine.Step(12); // 0.6 s
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(DestroyInTimeTest, StandsStillWhileTimeIsPaused) {
    auto effect = Make(0.1f);
    engine.GetEngine().GetClock().SetTimeScale(0.0f);
    // A full second of frames is ten times the life time, yet at time scale 0 none of it counts.
    engine.Step(60);
    EXPECT_TRUE(effect.IsAlive());
    engine.GetEngine().GetClock().SetTimeScale(1.0f);
    engine.Step(12);
    EXPECT_FALSE(effect.IsAlive());
}

} // namespace
