/*
 * Checks the animator from controller JSON to the pose on screen. A controller lists states with
 * keyed tracks and the transitions between them; an Animator plays one state at a time, and the
 * AnimationSystem advances it on each engine step from the engine's clock. The fixture writes a
 * test controller to temporary assets and builds figures on it, and the tests then step frames and
 * read transforms, colours and log messages. The expected times take a step as 1/60 second, and
 * the first update after a state is entered shows its pose without advancing it. The last tests
 * cover faulty controllers and the game's own.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/log/LogRecorder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/IColorTarget.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

using namespace platform;
using namespace platform::anim;
using scene::Color;
using scene::GameObject;

namespace {

// Gives colour tracks a target to write to, and lets the tests read the result straight from
// Value.
class Tint final : public scene::Component, public tween::IColorTarget {
public:
    Color GetColor() const override { return Value; }
    void SetColor(const Color& c) override { Value = c; }
    Color Value{1, 1, 1, 1};
};

// A screen panel that shows and hides, and a figure that walks, wins and rests.
constexpr const char* kController = R"({"type": "AnimatorController", "DefaultState": "Walk",
  "States": [
    {"Name": "Show", "Duration": 0.5, "Tracks": [
      {"Property": "scale", "Keys": [{"At": 0, "Value": [0.5, 0.5, 0.5]}, {"At": 1, "Value": [1, 1, 1]}]},
      {"Target": "Model", "Property": "color", "Keys": [{"At": 0, "Color": [1, 0, 0]}, {"At": 1, "Color": [0, 0, 1, 0.5]}]}]},
    {"Name": "Walk", "Duration": 1, "Loop": true, "Tracks": [
      {"Target": "Model", "Property": "position",
       "Keys": [{"At": 0, "Value": [0, 0, 0]}, {"At": 0.5, "Value": [0, 1, 0]}, {"At": 1, "Value": [0, 0, 0]}]}]},
    {"Name": "Win", "Duration": 0.5, "Next": "Rest", "Tracks": [
      {"Target": "Model", "Property": "rotation", "Keys": [{"At": 0, "Value": [0, 0, 0]}, {"At": 1, "Value": [0, 90, 0]}]}]},
    {"Name": "Rest", "Duration": 1, "Loop": true, "Tracks": []}
  ],
  "Transitions": [
    {"From": "", "Trigger": "Win", "To": "Win"},
    {"From": "Rest", "Trigger": "Walk", "To": "Walk"}
  ]})";

// The engine is declared after the asset files, so it is destroyed before them. The system and
// scene pointers are borrowed from the engine and are valid only as long as it lives.
struct AnimatorTest : ::testing::Test {
    support::TempAssets files;
    std::unique_ptr<support::HeadlessEngine> engine;
    AnimationSystem* system = nullptr;
    scene::Scene* scene = nullptr;

    void SetUp() override {
        files.Write("anim/Test.json", kController);
        engine = std::make_unique<support::HeadlessEngine>(
            support::HeadlessEngineSettings{.Assets = files.GetRoot(), .RegisterTypes = RegisterAnimTypes});
        auto& e = engine->GetEngine();
        // The system has to be in the engine before any Animator is added; without it an animator
        // warns and does not run.
        system = &e.AddSubsystem(std::make_unique<AnimationSystem>(e.GetClock()));
        scene = &engine->GetScenes().CreateScene("Test");
    }
    /// An object with a "Model" child (carrying a Tint) and an animator on the test controller.
    Animator& MakeFigure(const std::string& name, glm::vec3 modelPosition = {0, 2, 0}) {
        GameObject& root = scene->CreateObject(name);
        GameObject& model = scene->CreateObject("Model");
        // Tracks find their object by the name "Model" below the animator, so the child must be
        // parented under the root. The false keeps its local values as they are.
        model.GetTransform().SetParent(&root.GetTransform(), false);
        // This becomes the rest pose that position tracks are added to: a rest height of 2 and a
        // bob of 1 put the model at 3.
        model.GetTransform().SetLocalPosition(modelPosition);
        model.AddComponent<Tint>();
        Animator& a = root.AddComponent<Animator>();
        scene::AssetRef<AnimatorController> ref;
        // The reference carries the path along with the loaded controller; the path is what the
        // animator's warnings print in brackets.
        ref.Set("anim/Test.json",
                &engine->GetEngine().GetAssets().LoadConfig<AnimatorController>("anim/Test.json"));
        a.SetController(ref);
        return a;
    }
    // Dereferences the lookup unchecked, so it is meant for figures from MakeFigure, which have a
    // "Model" child.
    static scene::Transform& ModelOf(Animator& a) { return *a.GetTransform().TryFind("Model"); }
};

TEST_F(AnimatorTest, PlayAtNormalisedTimeShowsThatPoseAtTheNextUpdate) {
    Animator& a = MakeFigure("Panel");
    scene::Transform& panel = a.GetTransform();
    Tint& tint = *ModelOf(a).GetGameObject().TryGetComponent<Tint>();
    ASSERT_TRUE(a.Play("Show", 0, 0.0f));
    engine->Step();
    EXPECT_EQ(panel.GetLocalScale(), glm::vec3(0.5f)) << "the first update shows the starting pose";
    // The key gives three colour components, and the missing alpha reads as 1.
    EXPECT_EQ(tint.Value, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(a.IsPlaying());
    // 15 steps are 0.25 s, half of Show's 0.5 s, so the scale is halfway between 0.5 and 1.
    engine->Step(15);
    EXPECT_NEAR(a.GetNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(panel.GetLocalScale().x, 0.75f, 1e-4f);

    ASSERT_TRUE(a.Play("Show", 0, 1.0f));
    engine->Step();
    EXPECT_EQ(panel.GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(tint.Value, (Color{0, 0, 1, 0.5f}));
    EXPECT_FALSE(a.IsPlaying()) << "a clip that does not loop stops at its end";
    EXPECT_EQ(a.GetNormalizedTime(), 1.0f);
    engine->Step(10);
    EXPECT_EQ(panel.GetLocalScale(), glm::vec3(1.0f)) << "and holds its last pose";

    // A disabled animator keeps its pose and its time.
    a.Play("Show", 0, 0.0f);
    // The first of the 6 steps shows the start and the other 5 advance it, which leaves the clip
    // partway through and the scale still growing.
    engine->Step(6);
    const glm::vec3 held = panel.GetLocalScale();
    a.SetEnabled(false);
    engine->Step(10);
    EXPECT_EQ(panel.GetLocalScale(), held);
    // Disabling takes the animator off the system's list, and it was the only one there.
    EXPECT_EQ(system->GetCount(), 0u);
    a.SetEnabled(true);
    engine->Step();
    // A restart would show the starting scale of 0.5 again; a larger scale than the held one
    // proves that the clip went on from where it stopped.
    EXPECT_GT(panel.GetLocalScale().x, held.x);
}

TEST_F(AnimatorTest, TracksOffsetTheRestPoseAndOtherPropertiesReturnToRest) {
    Animator& a = MakeFigure("Enemy", {3, 2, 1});
    scene::Transform& model = ModelOf(a);
    // The default state is entered at the first update, not when the controller is set, so there
    // is no current state yet.
    EXPECT_EQ(a.GetCurrentStateName(), "");
    engine->Step(31); // the default state's first update, then half a second of walking
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_NEAR(model.GetLocalPosition().y, 3.0f, 1e-4f) << "the bob is added to where the model stood";
    EXPECT_NEAR(model.GetLocalPosition().x, 3.0f, 1e-6f);
    // One more second is one more round of Walk: 0.5 becomes 1.5, and the pose depends on the
    // fraction alone, so the height is the same as before.
    engine->Step(60);
    EXPECT_NEAR(a.GetNormalizedTime(), 1.5f, 1e-4f) << "looping states count their rounds";
    EXPECT_NEAR(model.GetLocalPosition().y, 3.0f, 1e-4f);

    // The transition to Win has an empty From, which lets it be taken from any state, Walk
    // included.
    a.SetTrigger("Win");
    engine->Step();
    EXPECT_TRUE(a.IsInState("Win"));
    EXPECT_EQ(model.GetLocalPosition(), glm::vec3(3, 2, 1))
        << "Win does not move the model: it is back at rest";
    // Win turns the model by 90 degrees in 0.5 s, so 15 steps give 45.
    engine->Step(15);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(model.GetLocalRotation())).y, 45.0f, 1e-2f);
}

TEST_F(AnimatorTest, TriggersWaitForATransitionFromTheCurrentState) {
    Animator& a = MakeFigure("Enemy");
    engine->Step();
    a.SetTrigger("Walk"); // only Rest goes on to Walk
    engine->Step(5);
    EXPECT_TRUE(a.IsInState("Walk"));
    // A trigger that no transition can use yet stays set and is not dropped, which is why it can
    // still fire once Rest is reached below.
    EXPECT_TRUE(a.IsTriggerSet("Walk")) << "no transition from Walk uses it yet";

    a.SetTrigger("Win");
    engine->Step();
    EXPECT_TRUE(a.IsInState("Win"));
    EXPECT_FALSE(a.IsTriggerSet("Win")) << "a taken transition uses its trigger up";
    // Win showed its start in the step above, so these 30 steps cover its whole 0.5 s and reach
    // its Next state.
    engine->Step(30);
    // Win ends and goes on to Rest; the waiting Walk trigger is taken at the next update.
    EXPECT_TRUE(a.IsInState("Rest"));
    engine->Step();
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_FALSE(a.IsTriggerSet("Walk"));

    log::LogRecorder recorder;
    a.SetTrigger("Jump");
    EXPECT_FALSE(a.Play("Fly"));
    // The state exists, but the layer does not, so the call is refused for the layer alone.
    EXPECT_FALSE(a.Play("Walk", 1));
    const auto warnings = recorder.Messages(log::Level::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "Animator on \"Enemy\" (anim/Test.json): no transition uses the trigger \"Jump\"");
    EXPECT_EQ(warnings[1], "Animator on \"Enemy\" (anim/Test.json): no state named \"Fly\"");
    EXPECT_EQ(warnings[2], "Animator on \"Enemy\" (anim/Test.json): no layer 1 (only layer 0 exists)");
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    Animator& game = MakeFigure("Game");
    Animator& ui = MakeFigure("Ui");
    ui.SetUpdateMode(AnimatorUpdateMode::Unscaled);
    // Both figures enter Walk at time 0 while the clock still runs, so any difference after the
    // pause comes from the update mode.
    engine->Step();
    engine->GetEngine().GetClock().SetTimeScale(0.0f);
    // Half a second of real time: the unscaled figure reaches the top of its bob at 2 + 1 = 3,
    // while the scaled one stays exactly at its start.
    engine->Step(30);
    EXPECT_EQ(game.GetNormalizedTime(), 0.0f);
    EXPECT_NEAR(ui.GetNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(ModelOf(ui).GetLocalPosition().y, 3.0f, 1e-4f);
    EXPECT_EQ(ModelOf(game).GetLocalPosition().y, 2.0f);
}

TEST_F(AnimatorTest, ASceneFileNamesTheControllerByPathAndMissingTargetsAreReported) {
    files.WriteBuildList({{"Game", "scenes/Game.json"}});
    // The first track names an object that the scene does not have, while the second has no Target
    // and so acts on the animator's own object. The missing one must not stop the other.
    files.Write("anim/Lost.json", R"({"type": "AnimatorController", "DefaultState": "Bob", "States": [
        {"Name": "Bob", "Duration": 1, "Loop": true, "Tracks": [
          {"Target": "Body", "Property": "position", "Keys": [{"At": 0, "Value": [0, 0, 0]}, {"At": 1, "Value": [0, 1, 0]}]},
          {"Property": "scale", "Keys": [{"At": 0, "Value": [1, 1, 1]}, {"At": 1, "Value": [3, 3, 3]}]}]}]})");
    files.Write("scenes/Game.json", R"({"objects": [
        {"name": "Hand", "components": [{"type": "Animator", "_controller": "anim/Lost.json", "_updateMode": 1}]}]})");
    log::LogRecorder recorder;
    // Index 0 is the one scene in the build list written above.
    engine->Start(0);
    // After the first update, 30 steps are half of the 1 s clip, so the scale is halfway from 1 to
    // 3.
    engine->Step(31);
    GameObject* hand = engine->TryFind("Hand");
    ASSERT_NE(hand, nullptr);
    auto& a = hand->GetComponent<Animator>();
    EXPECT_EQ(a.GetUpdateMode(), AnimatorUpdateMode::Unscaled);
    EXPECT_NEAR(hand->GetTransform().GetLocalScale().x, 2.0f, 1e-4f);
    // Comparing the whole list proves that the missing object is reported once, not on each of the
    // 31 updates.
    EXPECT_EQ(recorder.Messages(log::Level::Warning),
              (std::vector<std::string>{
                  "Animator on \"Hand\" (anim/Lost.json): no object \"Body\" below it for state \"Bob\""}));
}

TEST_F(AnimatorTest, SteadyStateFramesDoNotAllocate) {
    std::vector<Animator*> figures;
    for (int i = 0; i < 20; ++i)
        figures.push_back(&MakeFigure("Enemy"));
    // The first updates may set up storage, so they run before counting starts.
    engine->Step(10);
    support::AllocationCounter allocations;
    for (int round = 0; round < 5; ++round) {
        for (Animator* a : figures)
            a->SetTrigger("Win"); // Win, then Rest
        // 40 steps are more than the 31 Win needs, so the figures are waiting in Rest when the
        // Walk trigger arrives.
        engine->Step(40);
        for (Animator* a : figures)
            a->SetTrigger("Walk");
        engine->Step(20);
        // A different figure each round, 0 to 4. The next round's Win pulls it out of Show again,
        // so figure 4 is the only one left there at the end.
        figures[round]->Play("Show", 0, 0.5f);
        engine->Step(20);
    }
    // Counting stops before the state checks, so nothing they allocate is included.
    EXPECT_EQ(allocations.Stop(), 0);
    EXPECT_TRUE(figures[10]->IsInState("Walk"));
    EXPECT_TRUE(figures[4]->IsInState("Show")) << "the last one played; a clip without a next state holds";
}

TEST(AnimatorWithoutSystemTest, AnAnimatorSaysWhenTheEngineCannotRunIt) {
    support::HeadlessEngine engine({.RegisterTypes = RegisterAnimTypes});
    GameObject& o = engine.GetScenes().CreateScene("Test").CreateObject("Hand");
    log::LogRecorder recorder;
    // The warning comes from adding the component, with no step run. No controller is set, so the
    // message has no path in it.
    o.AddComponent<Animator>();
    EXPECT_EQ(recorder.Messages(log::Level::Warning),
              (std::vector<std::string>{
                  "Animator on \"Hand\": the engine has no animation system; the animator will not run"}));
}

// One faulty controller and the error it must raise.
struct BadController {
    const char* Name;
    const char* Text;
    // The exact place of the fault as a JSON pointer, with indices from 0:
    // "/States/0/Tracks/0/Keys/1/At" is the time of the first track's second key.
    const char* Pointer;
    // A part of the expected message; the rest of the wording is free to change.
    const char* Message;
};

// Rows leave out what the fault does not need, so an omitted field such as Property or Duration
// must not raise an error ahead of the one expected.
const BadController kBadControllers[] = {
    {"unknown property",
     R"({"type": "AnimatorController", "States": [{"Name": "A", "Tracks": [{"Property": "size", "Keys": [{}]}]}]})",
     "/States/0/Tracks/0/Property",
     "expected \"position\", \"rotation\", \"scale\" or \"color\", got \"size\""},
    {"unknown ease",
     R"({"type": "AnimatorController", "States": [{"Name": "A", "Tracks": [{"Keys": [{"Ease": "Bouncy"}]}]}]})",
     "/States/0/Tracks/0/Keys/0/Ease", "unknown ease \"Bouncy\""},
    {"keys out of order",
     R"({"type": "AnimatorController", "States": [{"Name": "A", "Tracks": [{"Keys": [{"At": 0.5}, {"At": 0.2}]}]}]})",
     "/States/0/Tracks/0/Keys/1/At", "keys must come in order of time"},
    {"key time out of range",
     R"({"type": "AnimatorController", "States": [{"Name": "A", "Tracks": [{"Keys": [{"At": 2}]}]}]})",
     "/States/0/Tracks/0/Keys/0/At", "from 0 to 1"},
    {"track without keys",
     R"({"type": "AnimatorController", "States": [{"Name": "A", "Tracks": [{"Property": "scale"}]}]})",
     "/States/0/Tracks/0/Keys", "at least one key"},
    {"zero duration", R"({"type": "AnimatorController", "States": [{"Name": "A", "Duration": 0}]})",
     "/States/0/Duration", "above 0"},
    {"two states of one name", R"({"type": "AnimatorController", "States": [{"Name": "A"}, {"Name": "A"}]})",
     "/States/1/Name", "a second state named \"A\""},
    {"unknown default state",
     R"({"type": "AnimatorController", "DefaultState": "B", "States": [{"Name": "A"}]})", "/DefaultState",
     "no state named \"B\""},
    {"unknown next state", R"({"type": "AnimatorController", "States": [{"Name": "A", "Next": "B"}]})",
     "/States/0/Next", "no state named \"B\""},
    {"transition to nowhere",
     R"({"type": "AnimatorController", "States": [{"Name": "A"}], "Transitions": [{"Trigger": "T", "To": "B"}]})",
     "/Transitions/0/To", "no state named \"B\""},
    {"transition without trigger",
     R"({"type": "AnimatorController", "States": [{"Name": "A"}], "Transitions": [{"To": "A"}]})",
     "/Transitions/0/Trigger", "needs a trigger"},
    {"misspelt field", R"({"type": "AnimatorController", "States": [{"Name": "A", "Lop": true}]})",
     "/States/0/Lop", "unknown field"},
};

TEST_F(AnimatorTest, EveryControllerProblemNamesTheFileAndThePlace) {
    auto& assets = engine->GetEngine().GetAssets();
    for (std::size_t i = 0; i < std::size(kBadControllers); ++i) {
        const BadController& c = kBadControllers[i];
        SCOPED_TRACE(c.Name);
        // A path of its own for each row keeps an earlier row's file from answering the load, and
        // lets the error's File be matched to its row.
        const std::string path = "anim/Bad" + std::to_string(i) + ".json";
        files.Write(path, c.Text);
        try {
            assets.LoadConfig<AnimatorController>(path);
            // Reached when the load did not throw. The failure is not fatal, so the remaining rows
            // are still tried.
            ADD_FAILURE() << "no error";
        } catch (const scene::LoadException& e) {
            EXPECT_EQ(e.GetError().File, assets.GetDisplayPath(path));
            EXPECT_EQ(e.GetError().Pointer, c.Pointer);
            EXPECT_NE(e.GetError().Message.find(c.Message), std::string::npos) << e.GetError().Message;
        }
    }
}

TEST(AnimatorAssetsTest, TheGamesControllersLoadAndHaveTheirStates) {
    // No Assets folder is given here, unlike in the fixture, so the controllers come from the
    // engine's default assets.
    support::HeadlessEngine engine({.RegisterTypes = RegisterAnimTypes});
    struct Expected {
        const char* Path;
        std::vector<std::string> States;
        std::vector<std::string> Triggers;
    };
    // Names are compared in order, so reordering states in a controller file fails this test just
    // as a missing state does. An empty trigger list means that no transition uses one.
    const Expected expected[] = {
        {"anim/Enemy.json", {"Idle", "Walk", "Win"}, {"Win", "Walk", "Idle"}},
        {"anim/Screen.json", {"Show", "Hide"}, {}},
        {"anim/Hand.json", {"Sway"}, {}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.Path);
        const auto& c = engine.GetEngine().GetAssets().LoadConfig<AnimatorController>(e.Path);
        std::vector<std::string> states;
        for (const AnimState& s : c.States)
            states.push_back(s.Name);
        EXPECT_EQ(states, e.States);
        EXPECT_EQ(c.GetTriggers(), e.Triggers);
    }
}

} // namespace
