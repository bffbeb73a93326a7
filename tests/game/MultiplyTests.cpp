// Multipliers through the real frame loop: a straight shot through pads and gates, with real physics.
#include "game/components/GameComponents.h"
#include "game/components/LookComponents.h"
#include "game/systems/MultiplyLabelSystem.h"
#include "platform/render/components/MeshRenderer.h"
#include "support/TraceCapture.h"

#include "scenarios/ShotLevels.h"
#include "scenarios/ShotWorld.h"

#include <gtest/gtest.h>

namespace shot_test {
namespace {

// The first click, then a straight shot at frame 10 (the ball flies from frame 11).
const std::string StraightShot =
    "5f press 540 960\n6f release 540 960\n9f press 540 960\n10f release 540 960\n";

// The source ball flies on and M - 2 copies join it, so M - 1 balls are in play afterwards: one
// for X2, two for X3, four for X5.
TEST(MultiplyTests, APadShowingMAddsMMinusTwoBalls) {
    struct Case {
        const char* Pad;
        int Amount;
        std::size_t Balls;
    } cases[] = {{"prefabs/PadX2.json", 2, 1}, {"prefabs/PadX3.json", 3, 2}, {"prefabs/PadX5.json", 5, 4}};
    for (const Case& c : cases) {
        support::TraceCapture trace;
        ShotWorld world(Field(At(c.Pad, 0.0f, 5.0f, "Pad")), StraightShot);
        world.Play();
        // The ball has just left the launcher by frame 12 and is still short of the pad at z = 5,
        // so there is exactly one ball to prepare.
        world.StepTo(12);
        ASSERT_EQ(world.BallsInPlay().size(), 1u);
        // A count other than 0 is set before the ball meets the pad, so that a copy which inherits
        // it can be told from one that starts afresh.
        world.BallsInPlay()[0].Get<game::Ricochet>().Count = 2;
        world.StepTo(50);
        EXPECT_EQ(world.BallsInPlay().size(), c.Balls) << c.Pad;
        for (ecs::Entity ball : world.BallsInPlay())
            EXPECT_EQ(ball.Get<game::Ricochet>().Count, 2) << "copies inherit the source's ricochets";
        const auto events = trace.Events("multiply");
        // The X2 pad is traced as a multiply too, with 0 copies, so each of the three pads gives
        // exactly one event.
        ASSERT_EQ(events.size(), 1u) << c.Pad;
        EXPECT_EQ(events[0]["by"], "pad");
        EXPECT_EQ(events[0]["amount"], c.Amount);
        EXPECT_EQ(events[0]["copies"], c.Amount > 2 ? c.Amount - 2 : 0);
        // Copies fly on in the source's direction, spread sideways, and slow to the ball speed.
        world.StepTo(70);
        // By now the boost after the multiply is over: AfterMultiplyTime has gone from the source
        // and the copies alike, and the speed is back at or below a tenth of BulletSpeed, give or
        // take a rounding margin.
        for (ecs::Entity ball : world.BallsInPlay()) {
            const glm::vec3 v = ball.Get<game::Bullet>().RB->GetVelocity();
            EXPECT_GT(v.z, 0.0f);
            EXPECT_LE(glm::length(v), world.Bullets().BulletSpeed / 10.0f + 1e-3f);
            EXPECT_FALSE(ball.Has<game::AfterMultiplyTime>());
        }
    }
}

TEST(MultiplyTests, AMultiplierBeyondTheBallsMultiplyPointsAddsOneCopyPerPoint) {
    // The ball carries six points: a pad showing 12 would need ten.
    const std::string pad =
        R"({"name": "Pad", "layer": 2, "transform": {"position": [0, 0, 5]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 1.4], "center": [0, 0.5, 0]},
        {"type": "MultiplyTemplate", "_multiplyAmount": 12}]})";
    support::TraceCapture trace;
    ShotWorld world(Field(pad), StraightShot);
    world.Play();
    world.StepTo(50);
    // The request for 12 - 2 = 10 copies is cut to the six points, which leaves the source and six
    // copies, seven balls in all.
    EXPECT_EQ(world.BallsInPlay().size(), 1u + 6u);
    const auto events = trace.Events("multiply");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["copies"], 6);
}

TEST(MultiplyTests, NothingMultipliesOnceTwentyBallsAreOutButNineteenAreStillServed) {
    struct Case {
        // The shot ball counts towards the limit. With 18 parked there are 19 balls at the pad, so
        // X5 still adds its three and the total goes past twenty to 22; with 19 parked there are
        // 20 already and nothing is added. The limit is therefore tested before a multiply and
        // does not trim its copies.
        int Parked;
        std::size_t Balls;
    } cases[] = {{18, 19 + 3}, {19, 20}};
    for (const Case& c : cases) {
        ShotWorld world(Field(At("prefabs/PadX5.json", 0.0f, 5.0f, "Pad")), StraightShot);
        world.Play();
        world.Step(1);
        // The parked balls stand in a row at z = 22, well behind the pad at z = 5, so that they
        // only raise the count. The row runs from x = -4.5 to 3.15 for 18 balls and to 3.6 for 19.
        for (int i = 0; i < c.Parked; ++i)
            world.PlaceBall({-4.5f + 0.45f * static_cast<float>(i % 20), 0.0f, 22.0f});
        world.StepTo(50);
        EXPECT_EQ(world.BallsInPlay().size(), c.Balls) << c.Parked << " parked";
    }
}

TEST(MultiplyTests, ACopyCannotMultiplyInItsFirstFifthOfASecondButItsSourceCan) {
    // Two pads close together: the source ball multiplies at both, its first copy reaches the
    // second pad while still boosted and does not.
    ShotWorld world(Field(At("prefabs/PadX3.json", 0.0f, 5.0f, "PadA") + "," +
                          At("prefabs/PadX3.json", 0.0f, 6.6f, "PadB")),
                    StraightShot);
    world.Play();
    world.StepTo(55);
    // One source, one copy from PadA and one from PadB make three. If the first copy multiplied at
    // PadB as well there would be four.
    EXPECT_EQ(world.BallsInPlay().size(), 3u);
}

TEST(MultiplyTests, AGateSwingsBetweenTheEndsOfItsTravelForEver) {
    ShotWorld world(Field(At("prefabs/GateX3.json", 0.0f, 12.0f, "Gate")), "");
    world.Play();
    world.Step(1);
    platform::scene::Transform& gate = world.Find("Gate").GetTransform();
    const ecs::Entity gateEntity = world.Find("Gate").GetComponent<views::EntityRef>().Entity;
    // A copy of the component, taken after one frame, so the expected values below stay the same
    // while the gate moves.
    const game::Gate swing = gateEntity.Get<game::Gate>();
    float minX = 0.0f, maxX = 0.0f;
    // Speed is used here as the seconds one leg takes, at 60 frames a second: a Speed of 2 would
    // give 120 frames.
    const int legFrames = static_cast<int>(swing.Speed * 60.0f);
    // Five legs take the gate to both ends more than once and carry it beyond its first sequence.
    // The extremes start at 0, the middle of the travel, so each of them moves only if the gate
    // really goes to that side.
    for (int i = 0; i < legFrames * 5; ++i) {
        world.Step(1);
        minX = std::min(minX, gate.GetPosition().x);
        maxX = std::max(maxX, gate.GetPosition().x);
        EXPECT_FLOAT_EQ(gate.GetPosition().z, 12.0f);
    }
    // Distance is the whole width of the travel, so each end lies half of it from the middle.
    EXPECT_NEAR(maxX, swing.Distance * 0.5f, 0.05f);
    EXPECT_NEAR(minX, -swing.Distance * 0.5f, 0.05f);
    EXPECT_TRUE(gateEntity.Has<game::Tween>()) << "the swing goes on after its first sequence";
}

} // namespace
} // namespace shot_test

namespace shot_test {
namespace {

// Sets alpha to 1 so that two colours can be compared while one of them is fading.
platform::scene::Color RGB(const platform::scene::Color& c) {
    return {c.R, c.G, c.B, 1.0f};
}

// The multiply reads at the pad: a "+N" of the copies it made, in the pad's colour, that rises
// and is gone after its lifetime; the ball's burst there is the pad's colour too.
TEST(MultiplyTests, AMultiplyShowsPlusTheCopiesAtThePadInItsColourAndThenClearsIt) {
    support::TraceCapture trace;
    ShotWorld world(Field(At("prefabs/PadX5.json", 0.0f, 5.0f, "Pad")), StraightShot);
    world.Play();
    ecs::Filter<ecs::Inc<game::MultiplyLabel>> labels;
    labels.Bind(world.GetWorld());
    ASSERT_EQ(labels.Count(), 1u) << "the pad was given its label with the level";
    // The reference is kept for the whole test, so each later read shows the label as it is in
    // that frame.
    const game::MultiplyLabel& label = labels.Get<game::MultiplyLabel>(labels.GetEntity(0));
    ASSERT_TRUE(label.Label.TryGet());
    EXPECT_EQ(label.Label->Text, "") << "nothing shows before a multiply";
    EXPECT_EQ(label.Tint, (platform::scene::Color{1.0f, 0.45f, 0.8f, 1.0f})) << "PadX5's colour, opaque";

    // The loop steps one frame at a time so that the label is read in the frame of the multiply.
    // Since the counter goes up after each step, it ends one past that frame: a multiply in frame
    // 30 leaves 31.
    int frame = 11;
    for (; frame < 50 && trace.Events("multiply").empty(); ++frame)
        world.StepTo(frame);
    ASSERT_FALSE(trace.Events("multiply").empty());
    EXPECT_EQ(label.Label->Text, "+3");
    EXPECT_EQ(RGB(label.Label->Color), RGB(label.Tint));
    // Copied by value, so it stays the starting height while the label rises.
    const glm::vec3 start = label.Transform->GetPosition();
    const glm::vec3 pad = label.Transform->TryGetParent()->GetPosition();
    EXPECT_GT(start.y, pad.y + 1.0f) << "over the pad";
    EXPECT_NEAR(start.x, pad.x, 1e-3f);
    // One ball with a playing burst in the pad's colour is enough; balls without a Multiply effect
    // are passed over.
    bool burstInPadColour = false;
    for (ecs::Entity ball : world.BallsInPlay())
        if (auto* burst = ball.Get<game::BulletVFX>().Multiply.TryGet())
            burstInPadColour = burstInPadColour || (burst->IsPlaying() && burst->StartColor == label.Tint);
    EXPECT_TRUE(burstInPadColour) << "the source ball bursts in the pad's colour";
    // Four balls are in play after an X5 pad, and just the three copies may flash: a count of 4
    // would mean that the source flashes too.
    int flashing = 0;
    for (ecs::Entity ball : world.BallsInPlay())
        if (const auto* look = ball.Get<game::Bullet>()
                                   .RB->GetGameObject()
                                   .TryGetComponent<platform::render::components::MeshRenderer>())
            flashing += look->GetFlash().A > 0.0f && RGB(look->GetFlash()) == RGB(label.Tint);
    EXPECT_EQ(flashing, 3) << "the copies come out in the pad's colour";

    world.StepTo(frame + 20);
    EXPECT_GT(label.Transform->GetPosition().y, start.y) << "it rises";
    // A few frames are added to the lifetime so that the check does not fall on the very frame in
    // which the text is cleared.
    world.StepTo(frame + 1 + static_cast<int>(game::MultiplyLabelSystem::Lifetime * 60.0f) + 2);
    EXPECT_EQ(label.Label->Text, "") << "and is gone after its lifetime";
}

} // namespace
} // namespace shot_test
