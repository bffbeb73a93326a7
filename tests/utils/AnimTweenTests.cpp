// Timed animation through the real frame loop: routines wait in game time, the animation system
// plays the controller.

#include "utils/AnimTween.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/log/LogRecorder.h"
#include "platform/tween/TweenSystem.h"
#include "support/HostScene.h"
#include "utils/RegisterUtilsTypes.h"
#include "utils/TapAnimTrigger.h"

#include <gtest/gtest.h>

namespace {

// Idle loops and is the default, while Pulse runs once for 0.3 s, so a test can see it both
// playing and run out. The transition leaves From empty, yet the tap test takes it out of Idle
// with Hit.
const char* Controller = R"({"type": "AnimatorController", "DefaultState": "Idle",
  "States": [{"Name": "Idle", "Duration": 1, "Loop": true, "Tracks": []},
             {"Name": "Pulse", "Duration": 0.3, "Loop": false, "Tracks": []}],
  "Transitions": [{"From": "", "Trigger": "Hit", "To": "Pulse"}]})";

// Both tests share this setup and differ only in the scene they pass in. The controller is written
// as a file because the scenes refer to it by its path.
support::HostSceneSettings Settings(std::string scene) {
    support::HostSceneSettings s;
    s.Scene = std::move(scene);
    s.Files = {{"anim/Test.json", Controller}};
    s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        platform::anim::RegisterAnimTypes(types);
        utils::RegisterUtilsTypes(types);
    };
    // The animation system runs on the engine's clock, so controller states advance with the same
    // frames that the tests count, 60 to a second.
    s.AddSubsystems = [](platform::app::Engine& engine) {
        engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
    };
    return s;
}

// The Animator starts disabled, so the test can see Do() switch it on and the end of the wait
// switch it off. The wait of 1 s is longer than the 0.3 s state, which keeps the end of the state
// and the stop apart.
const char* TweenScene = R"({"objects": [
  {"id": 1, "name": "Chest", "components": [
    {"id": 2, "type": "Animator", "enabled": false, "_controller": "anim/Test.json"},
    {"type": "AnimTween", "_animator": 2, "_animKey": "Pulse", "_endTime": 1}]}]})";

} // namespace

TEST(AnimTween, ASecondDoRestartsTheAnimationAndTheWait) {
    support::HostScene game(Settings(TweenScene));
    auto& tween = game.Get<utils::AnimTween>("Chest");
    auto& animator = game.Get<platform::anim::Animator>("Chest");
    game.Step();
    ASSERT_FALSE(animator.IsEnabled());

    tween.Do(); // t = 0
    EXPECT_TRUE(animator.IsEnabled());
    game.Step(30);
    EXPECT_TRUE(animator.IsInState("Pulse"));
    EXPECT_FALSE(animator.IsPlaying()) << "the 0.3 s state has run out";
    // This moves the stop from t = 1 to t = 1.5. It comes after Pulse has run out but before the
    // first stop is due, so both the replay and the cancelled wait can be seen.
    tween.Do(); // t = 0.5
    game.Step(1);
    EXPECT_TRUE(animator.IsPlaying()) << "played again from its start";
    // 30 + 1 + 56 = 87 frames, or 1.45 s: past the first call's stop at 1 s and just short of the
    // second's at 1.5 s.
    game.Step(56); // t = 1.45
    EXPECT_TRUE(animator.IsEnabled()) << "the first call's stop was cancelled";
    EXPECT_TRUE(tween.IsStopPending());
    game.Step(5); // t = 1.53
    EXPECT_FALSE(animator.IsEnabled());
    EXPECT_FALSE(tween.IsStopPending());
}

// The Button object names no animator and must find the one on its child, while Set refers to id 2
// and has nothing to search for or warn about.
TEST(TapAnimTrigger, FindsTheAnimatorBelowItWithAWarningAndSetsTheTriggerOnPointerDown) {
    platform::log::LogRecorder log;
    support::HostScene game(Settings(R"({"objects": [
      {"id": 1, "name": "Button", "components": [{"type": "TapAnimTrigger", "_triggerKey": "Hit"}], "children": [
        {"id": 2, "name": "Art", "components": [{"type": "Animator", "_controller": "anim/Test.json"}]}]},
      {"id": 3, "name": "Set", "components": [{"type": "TapAnimTrigger", "_triggerKey": "Hit", "_animator": 2}]}]})"));
    auto& trigger = game.Get<utils::TapAnimTrigger>("Button");
    auto& animator = game.Get<platform::anim::Animator>("Art");
    EXPECT_EQ(trigger._animator.TryGet(), &animator);
    EXPECT_EQ(log.Messages(platform::log::Level::Warning),
              (std::vector<std::string>{"TapAnimTrigger on \"Button\": Animator not set"}))
        << "only the trigger without an animator warns";

    // The handler is called directly, without the UI dispatch. It only sets the trigger; the state
    // changes when the next frame runs the animation system.
    trigger.OnPointerDown({});
    EXPECT_TRUE(animator.IsTriggerSet("Hit"));
    game.Step();
    EXPECT_TRUE(animator.IsInState("Pulse"));
}
