/*
 * Plays tweens and sequences through a headless engine and checks the values they leave on
 * transforms and colours at chosen times. A test creates a tween, sets its options on the returned
 * handle and steps the engine in frames of 1/60 s, which advances the tween system with the clock.
 * Tweens appended to a sequence play on its timeline, and completion callbacks may start or kill
 * other tweens while the system is at work. Ends are compared exactly and points on the way within
 * a tolerance. The last test holds the system to making no allocations once it has warmed up.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace platform;
using namespace platform::tween;
using scene::Color;
using scene::GameObject;

namespace {

/// A colour owner as the renderer's materials will be: a component with one colour.
class ColorProbe final : public scene::Component, public IColorTarget {
public:
    Color GetColor() const override { return Value; }
    void SetColor(const Color& c) override { Value = c; }
    // Starts white, which is the value a colour tween without an explicit start begins from.
    Color Value{1, 1, 1, 1};
};

// The members below the engine are references to things it owns, so the engine must stay first: it
// is built before them and destroyed after them.
struct TweenTest : ::testing::Test {
    support::HeadlessEngine engine;
    // The engine takes ownership of the system, and stepping the engine is what advances the
    // tweens; no test updates them directly.
    TweenSystem& tweens =
        engine.GetEngine().AddSubsystem(std::make_unique<TweenSystem>(engine.GetEngine().GetClock()));
    scene::Scene& scene = engine.GetScenes().CreateScene("Test");
    GameObject& object = scene.CreateObject("Target");
    scene::Transform& transform = object.GetTransform();
    int completions = 0;

    // Frames of 1/60 s: 30 frames are half a second.
    void Seconds(float s) { engine.Step(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST(EaseTest, CurvesHaveExactEndsAndTheirUsualMiddles) {
    struct Case {
        Ease E;
        float Middle;
    };
    // Half way, in-quad is 0.5 * 0.5 = 0.25, out-quad is 1 - 0.25 = 0.75 and in-cubic is 0.125.
    // Out-back is already past 1 there and comes back to it, so a caller cannot assume that eased
    // values stay between 0 and 1.
    const Case cases[] = {{Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
                          {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},
                          {Ease::InOutCubic, 0.5f}, {Ease::OutBack, 1.0877f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GetEaseName(c.E)));
        EXPECT_EQ(Evaluate(c.E, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.E, 1.0f), 1.0f);
        EXPECT_NEAR(Evaluate(c.E, 0.5f), c.Middle, 1e-4f);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(TryParseEase(GetEaseName(c.E), parsed));
        EXPECT_EQ(parsed, c.E);
    }
    Ease unused;
    // Names are matched with their case, so the lower-case spelling is refused.
    EXPECT_FALSE(TryParseEase("outquad", unused));
}

TEST_F(TweenTest, MoveFollowsOutQuadAndEndsExactlyOnceAtItsTarget) {
    transform.SetPosition({2, 1, 0});
    // No ease is set, so this also pins out-quad as the default; several tests below count on it.
    tweens.DoMove(transform, {12, 1, 0}, 1.0f).OnComplete([this] { ++completions; });
    Seconds(0.5f);
    // Out-quad at half time has covered three quarters of the way.
    EXPECT_NEAR(transform.GetPosition().x, 2.0f + 10.0f * 0.75f, 1e-3f);
    EXPECT_EQ(completions, 0);
    Seconds(0.5f);
    // Compared without a tolerance: the last update must leave the target value itself, not an
    // interpolation that lands close to it.
    EXPECT_EQ(transform.GetPosition(), glm::vec3(12, 1, 0));
    EXPECT_EQ(completions, 1);
    // Another second shows that the completion does not run again after the tween has ended.
    Seconds(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.GetActiveCount(), 0u);
}

TEST_F(TweenTest, MoveIsInWorldSpaceAndScaleIsLocal) {
    GameObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({100, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // False keeps the local values, here zero, so the object jumps to its parent at world x = 100
    // and the move starts there.
    transform.SetParent(&parent.GetTransform(), false);
    tweens.DoMove(transform, {110, 0, 0}, 0.5f);
    tweens.DoScale(transform, {3, 3, 3}, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(transform.GetLocalScale().x, 2.0f, 1e-3f) << "linear: half way from 1 to 3";
    Seconds(0.25f);
    EXPECT_NEAR(transform.GetPosition().x, 110.0f, 1e-4f);
    // World 110 under a parent at 100 with scale 2 is local (110 - 100) / 2 = 5. A move that wrote
    // local values would leave 110 here.
    EXPECT_NEAR(transform.GetLocalPosition().x, 5.0f, 1e-4f);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(3));
}

TEST_F(TweenTest, SequencePlaysItsStepsInOrderWithIntervals) {
    transform.SetPosition({0, 0, 0});
    std::vector<std::string> log;
    Tween seq = tweens.CreateSequence();
    // The first leg fills 0 to 1 s, the interval lasts until 1.5 s, the callback runs there and
    // the second leg ends at 2.5 s. A tween keeps its own completion inside a sequence, so "leg1"
    // is logged before the sequence is done.
    seq.Append(tweens.DoMove(transform, {5, 0, 0}, 1.0f).OnComplete([&log] { log.push_back("leg1"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&log] { log.push_back("pause over"); })
        .Append(tweens.DoMove(transform, {-5, 0, 0}, 1.0f))
        .OnComplete([&log] { log.push_back("done"); });
    EXPECT_TRUE(seq.IsSequence());
    Seconds(1.0f);
    EXPECT_EQ(transform.GetPosition().x, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"leg1"}));
    Seconds(0.25f);
    EXPECT_EQ(transform.GetPosition().x, 5.0f) << "the interval holds the pose";
    // The timeline is now at 2 s, half way through the second leg, and out-quad has covered three
    // quarters of the way from 5 to -5, giving -2.5.
    Seconds(0.75f);
    // The second leg starts from where the first one ended, half a second ago.
    EXPECT_NEAR(transform.GetPosition().x, 5.0f - 10.0f * 0.75f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"leg1", "pause over"}));
    Seconds(0.5f);
    EXPECT_EQ(transform.GetPosition().x, -5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"leg1", "pause over", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, JoinedTweensAndDelaysShareTheTimeline) {
    ColorProbe& probe = object.AddComponent<ColorProbe>();
    Tween seq = tweens.CreateSequence();
    // Join starts a tween together with the one appended last, at 1 s, and its own delay moves the
    // colour to 1.5 s. At 1.75 s the linear fade from 1 to 0.5 is half done, so red is 0.75; both
    // tweens end at 2 s.
    seq.AppendInterval(1.0f)
        .Append(tweens.DoScale(transform, {0.1f, 0.1f, 0.1f}, 1.0f))
        .Join(tweens.DoColor(probe, {0.5f, 0.5f, 0.5f, 1}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear));
    Seconds(1.0f);
    EXPECT_NEAR(transform.GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(probe.Value, (Color{1, 1, 1, 1}));
    Seconds(0.75f);
    EXPECT_NEAR(probe.Value.R, 0.75f, 1e-3f) << "the joined colour tween started 0.5 s into the shrink";
    Seconds(0.25f);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(0.1f));
    EXPECT_EQ(probe.Value, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(TweenTest, CompletionMayStartTheNextSequence) {
    // The swinging gate: when one sequence ends, its completion starts another.
    transform.SetPosition({0, 0, 0});
    int sequences = 0;
    // The completions hold this function by reference, so it must outlive the sequences it starts.
    std::function<void()> start = [&] {
        ++sequences;
        tweens.CreateSequence()
            .Append(tweens.DoMove(transform, {1, 0, 0}, 0.5f))
            .Append(tweens.DoMove(transform, {-1, 0, 0}, 0.5f))
            .OnComplete([&start] { start(); });
    };
    start();
    Seconds(2.0f);
    // A round lasts 1 s, so two have ended after 2 s. The count of 3 shows that the follow-up
    // starts within the same update, without waiting for another frame.
    EXPECT_EQ(sequences, 3) << "two completed, the third started in the completion of the second";
    EXPECT_EQ(transform.GetPosition().x, -1.0f);
    Seconds(0.25f);
    // The third round starts from where the second ended, -1. Half way through its first leg it
    // has covered three quarters of 2, which puts it at 0.5.
    EXPECT_NEAR(transform.GetPosition().x, -1.0f + 2.0f * 0.75f, 1e-3f);
    // One sequence is still running and refers to the local function, so it is ended before that
    // goes out of scope.
    tweens.KillAll();
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    transform.SetLocalPosition({0, 0, 0});
    tweens.DoLocalMove(transform, {4, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([this] { ++completions; });
    // At 0.75 s the tween is half way through its second leg, which runs back from 4 to 0. An odd
    // number of legs ends at the target; an even number would end at the start.
    Seconds(0.75f);
    EXPECT_NEAR(transform.GetLocalPosition().x, 2.0f, 1e-3f) << "half way back";
    Seconds(0.75f);
    EXPECT_EQ(transform.GetLocalPosition().x, 4.0f) << "three legs: out, back, out";
    EXPECT_EQ(completions, 1);

    std::vector<int> rounds;
    int round = 0;
    tweens.CreateSequence()
        .AppendInterval(0.5f)
        .AppendCallback([&] { rounds.push_back(++round); })
        .SetLoops(-1);
    // A loop count of -1 repeats without end. The rounds close at 0.5, 1 and 1.5 s, so the
    // callback has run three times by 1.75 s.
    Seconds(1.75f);
    EXPECT_EQ(rounds, (std::vector<int>{1, 2, 3}));
    tweens.KillAll();
    Seconds(1.0f);
    EXPECT_EQ(rounds.size(), 3u);
}

TEST_F(TweenTest, KillTweensOfStopsWithoutCompletingUnlessAsked) {
    // The toggle's pulse: from 1.1 at once, back to 1 over 0.2 s.
    tweens.DoScale(transform, {1, 1, 1}, 0.2f).From(glm::vec3(1.1f)).OnComplete([this] { ++completions; });
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(1.1f)) << "the start value is applied at once";
    Seconds(0.1f);
    const glm::vec3 halfway = transform.GetLocalScale();
    EXPECT_LT(halfway.x, 1.1f);
    EXPECT_GT(halfway.x, 1.0f);
    GameObject& other = scene.CreateObject("Other");
    Tween untouched = tweens.DoMove(other.GetTransform(), {1, 0, 0}, 1.0f);
    Tween seq =
        tweens.CreateSequence().AppendInterval(0.1f).Append(tweens.DoMove(transform, {3, 0, 0}, 1.0f));

    // The sequence is found through the move inside it, although that move has not started, and
    // counts as one. The tween on the other object is left alone.
    EXPECT_EQ(tweens.KillTweensOf(transform), 2) << "the scale tween and the sequence holding a move";
    Seconds(0.5f);
    EXPECT_EQ(transform.GetLocalScale(), halfway);
    EXPECT_EQ(transform.GetPosition(), glm::vec3(0));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(untouched.IsActive());

    // Completing at once, with a completion that in turn completes the tweens of another object.
    GameObject& third = scene.CreateObject("Third");
    Tween chained =
        tweens.DoMove(third.GetTransform(), {9, 0, 0}, 1.0f).OnComplete([this] { ++completions; });
    // This completion calls back into KillTweensOf while the outer call is still at work, so the
    // system must cope with its tweens changing during that call.
    tweens.DoScale(transform, {2, 2, 2}, 1.0f).OnComplete([this, &third] {
        ++completions;
        tweens.KillTweensOf(third.GetTransform(), true);
    });
    Seconds(0.1f);
    // The count covers the scale tween alone; the move ended by the nested call is not added to
    // it. Both completions did run, which makes two.
    EXPECT_EQ(tweens.KillTweensOf(transform, true), 1);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(2));
    EXPECT_EQ(third.GetTransform().GetPosition(), glm::vec3(9, 0, 0));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(chained.IsActive());
    Seconds(1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, TweensOfDestroyedTargetsEndWithoutEffect) {
    GameObject& doomed = scene.CreateObject("Doomed");
    ColorProbe& probe = doomed.AddComponent<ColorProbe>();
    Tween move = tweens.DoMove(doomed.GetTransform(), {5, 0, 0}, 1.0f).OnComplete([this] { ++completions; });
    Tween fade = tweens.DoColor(probe, {0.5f, 0.5f, 0.5f, 1}, 1.0f).OnComplete([this] { ++completions; });
    // A shrink that waits first, like a dying enemy's: the object is gone before it starts.
    Tween shrink = tweens.CreateSequence()
                       .AppendInterval(1.0f)
                       .Append(tweens.DoScale(doomed.GetTransform(), {0.1f, 0.1f, 0.1f}, 1.0f))
                       .AppendCallback([this] { ++completions; })
                       .OnComplete([this] { ++completions; });
    // Getter and setter reaching into a component that is removed.
    ColorProbe& material = object.AddComponent<ColorProbe>();
    // The getter and setter hold the component by reference and may not be called once it is gone.
    // The first argument names the object whose life the tween follows, so the tween ends before
    // it reaches either function.
    Tween viaFunctions = tweens.DoColor(
        scene::RefBase(&material), [&material] { return material.Value; },
        [&material](const Color& c) { material.Value = c; }, {0, 0, 0, 1}, 1.0f);
    Seconds(0.5f);
    doomed.Destroy();
    object.RemoveComponent(material);
    // Long enough to pass the end of the longest one, the two-second shrink sequence, so a
    // completion that still fired would be counted.
    Seconds(3.0f);
    EXPECT_EQ(completions, 0);
    for (const Tween& t : {move, fade, shrink, viaFunctions})
        EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.GetActiveCount(), 0u);
    // A handle to an ended tween is inert.
    move.SetEase(Ease::Linear).OnComplete([this] { ++completions; }).Kill(true);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ScaledTweensPauseAtTimeScaleZeroAndRealTimeTweensRunOn) {
    GameObject& ui = scene.CreateObject("Ui");
    tweens.DoMove(transform, {1, 0, 0}, 1.0f);
    tweens.DoMove(ui.GetTransform(), {1, 0, 0}, 1.0f).SetTimeBase(time::TimeBase::Real).SetEase(Ease::Linear);
    engine.GetEngine().GetClock().SetTimeScale(0.0f);
    Seconds(0.5f);
    EXPECT_EQ(transform.GetPosition().x, 0.0f);
    EXPECT_NEAR(ui.GetTransform().GetPosition().x, 0.5f, 1e-3f);
    engine.GetEngine().GetClock().SetTimeScale(2.0f);
    // The move has made no progress so far. A quarter second at scale 2 gives it 0.5 s of its own
    // time, which out-quad turns into 0.75, while the real-time tween adds 0.25 to its 0.5; they
    // meet at the same value by different routes.
    Seconds(0.25f);
    EXPECT_NEAR(transform.GetPosition().x, 0.75f, 1e-3f)
        << "a quarter second at double speed is half the tween";
    EXPECT_NEAR(ui.GetTransform().GetPosition().x, 0.75f, 1e-3f);
}

TEST_F(TweenTest, AppendRefusesTweensThatAlreadyPlayedOrBelongElsewhere) {
    Tween played = tweens.DoMove(transform, {1, 0, 0}, 1.0f);
    Seconds(0.1f);
    Tween first = tweens.CreateSequence();
    Tween inner = tweens.DoScale(transform, {2, 2, 2}, 1.0f);
    // The last two calls are refused: one tween has already been updated on its own, and a
    // sequence cannot contain itself. A refused Append still returns the sequence, so the chain
    // goes on.
    first.Append(inner).Append(played).Append(first);
    // The scale tween already belongs to the first sequence, so this one stays empty.
    Tween second = tweens.CreateSequence().Append(inner);
    Seconds(1.0f);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(2)) << "played once, by the first sequence";
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive()) << "an empty sequence ends at its first update";
    EXPECT_EQ(transform.GetPosition().x, 1.0f) << "the refused tween played on its own";
}

TEST_F(TweenTest, SteadyStateDoesNotAllocate) {
    // Ten gates swinging, each starting its next sequence from the completion of the last.
    std::vector<GameObject*> gates;
    // Sized up front because the completions keep pointers to these elements; growing the vector
    // later would move them and leave the pointers dangling.
    std::vector<std::function<void()>> starts(10);
    for (int i = 0; i < 10; ++i) {
        GameObject& g = scene.CreateObject("Gate");
        scene::Transform* t = &g.GetTransform();
        std::function<void()>* self = &starts[i];
        // The completion inside captures a single pointer, small enough for common std::function
        // implementations to store without the heap. A larger capture could make the test fail
        // through no fault of the tween system.
        starts[i] = [this, t, self] {
            tweens.CreateSequence()
                .Append(tweens.DoMove(*t, {1, 0, 0}, 0.3f))
                .Append(tweens.DoMove(*t, {-1, 0, 0}, 0.3f))
                .OnComplete([self] { (*self)(); });
        };
        starts[i]();
    }
    // Two seconds cover three full rounds of 0.6 s, so storage has grown to what ten gates need
    // before counting starts.
    engine.Step(120);
    const std::size_t capacity = tweens.GetCapacity();
    support::AllocationCounter allocations;
    engine.Step(600); // ten seconds: every gate starts about seventeen sequences
    EXPECT_EQ(allocations.Stop(), 0);
    // An unchanged capacity means that the places of ended tweens are used again for new ones.
    EXPECT_EQ(tweens.GetCapacity(), capacity);
    // One for each gate: the two moves inside a sequence are not counted on their own.
    EXPECT_EQ(tweens.GetActiveCount(), 10u);
    tweens.KillAll();
}

} // namespace
