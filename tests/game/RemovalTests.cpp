// Ball removal through the real frame loop: ricochets, the field check, the pool's reset, the effect.
#include "game/components/GameComponents.h"
#include "game/pools/BulletPool.h"
#include "game/systems/BulletDestroySystem.h"
#include "support/TraceCapture.h"

#include "scenarios/ShotLevels.h"
#include "scenarios/ShotWorld.h"

#include <gtest/gtest.h>

namespace shot_test {
namespace {

// Removal effects now showing.
std::size_t PlayingEffects(ShotWorld& world) {
    // The effect objects stay under their root when they are not in use, so only the active
    // children are counted.
    std::size_t n = 0;
    for (const platform::scene::Transform* effect :
         world.Find(game::BulletDestroySystem::EffectRootName).GetTransform().GetChildren())
        if (effect->GetGameObject().IsActiveSelf()) ++n;
    return n;
}

TEST(RemovalTests, ABallLeavesAtItsLastRicochetAndComesBackToThePoolReset) {
    support::TraceCapture trace;
    // A finger at the left edge: a steep shot that crosses the field several times.
    ShotWorld world(Field(), "5f press 540 960\n6f release 540 960\n9f press 0 960\n10f release 0 960\n");
    world.Play();
    world.StepTo(12);
    const auto balls = world.BallsInPlay();

    ASSERT_EQ(balls.size(), 1u);
    const ecs::Entity ball = balls[0];

    // The pool's reset puts the count back to 0 and moves the ball away, so both values are noted
    // before each step. After the loop they hold what the ball had just before its removal.
    int lastCount = 0;
    glm::vec3 lastPosition{0.0f};
    // Ten seconds of play at most; a ball that never leaves ends the loop here and fails the
    // InPool check below.
    for (int frame = 0; frame < 600 && !ball.Has<game::InPool>(); ++frame) {
        lastCount = std::max(lastCount, ball.Get<game::Ricochet>().Count);
        lastPosition = ball.Get<game::BulletTag>().Transform->GetPosition();
        world.Step(1);
        if (PlayingEffects(world) == 1u) break;
    }
    EXPECT_EQ(lastCount, world.Bullets().RicocheteCount);
    ASSERT_TRUE(ball.Has<game::InPool>());
    EXPECT_EQ(PlayingEffects(world), 1u) << "one effect where the ball was";
    for (const platform::scene::Transform* effect :
         world.Find(game::BulletDestroySystem::EffectRootName).GetTransform().GetChildren())
        if (effect->GetGameObject().IsActiveSelf()) {
            // The position was read before the last step, in which the ball may still have moved,
            // so the effect is only expected close to it.
            EXPECT_LT(glm::distance(effect->GetPosition(), lastPosition), 0.5f);
        }
    // From here on the reset is checked: ricochets, the mark of the shot, velocity, place and
    // visibility must all be cleared, or the next shot with this ball would inherit them.
    EXPECT_EQ(ball.Get<game::Ricochet>().Count, 0);
    EXPECT_FALSE(ball.Has<game::BulletAfterForce>());
    EXPECT_EQ(glm::length(ball.Get<game::Bullet>().RB->GetVelocity()), 0.0f);
    platform::scene::Transform& transform = *ball.Get<game::BulletTag>().Transform.TryGet();
    EXPECT_EQ(transform.GetPosition(), game::BulletPool::RestPosition);
    EXPECT_FALSE(transform.GetGameObject().IsActiveSelf());
    const auto removed = trace.Events("ball");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]["op"], "removed");
    EXPECT_EQ(removed[0]["reason"], "ricochets");
    EXPECT_EQ(trace.Events("haptic").size(), 0u);

    world.Step(90);
    EXPECT_EQ(PlayingEffects(world), 0u) << "the effect goes once played";
}

TEST(RemovalTests, TheFieldCheckRunsEveryThirtiethFrameAndCountsItsBoundsAsInside) {
    // The field reaches from -6 to 6 in x and from -15 to 25 in z, with the bounds themselves
    // inside: x = -6 stays and x = -6.01 goes. Height does not matter.
    struct Case {
        glm::vec3 Position;
        bool Removed;
    } cases[] = {
        {{6.5f, 0.0f, 5.0f}, true},    {{-6.01f, 0.0f, 5.0f}, true},
        {{0.0f, 0.0f, 25.5f}, true},   {{0.0f, 0.0f, -15.5f}, true},
        {{-6.0f, 0.0f, 5.0f}, false},  {{6.0f, 0.0f, 5.0f}, false},
        {{0.0f, 0.0f, 25.0f}, false},  {{0.0f, 0.0f, -15.0f}, false},
        {{3.0f, -50.0f, 5.0f}, false}, // fallen far below, still over the field
    };
    ShotWorld world("[" + Launcher + "]", "");
    world.StepTo(31); // just past a checked frame: the next check is 29 frames away
    std::vector<ecs::Entity> balls;
    for (const Case& c : cases)
        balls.push_back(world.PlaceBall(c.Position));
    // The last frame before the check at 60. Balls already outside must still carry neither the
    // mark nor the pool tag, which shows that the check does not run in every frame.
    world.StepTo(59);
    for (ecs::Entity ball : balls)
        EXPECT_FALSE(ball.Has<game::DestroyBullet>() || ball.Has<game::InPool>())
            << "frame 59 is not checked";
    world.StepTo(60);
    world.StepTo(61); // marked in frame 60, returned in frame 61
    // The balls were added in the order of the cases, so one index serves both.
    for (std::size_t i = 0; i < balls.size(); ++i)
        EXPECT_EQ(balls[i].Has<game::InPool>(), cases[i].Removed)
            << cases[i].Position.x << ", " << cases[i].Position.y << ", " << cases[i].Position.z;
}

} // namespace
} // namespace shot_test
