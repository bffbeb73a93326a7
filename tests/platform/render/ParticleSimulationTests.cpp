/*
 * Runs particle simulations in fixed time steps and checks how many particles they emit, how long
 * these live and where they lie. Settings go in at construction, Play starts the emission, and
 * Update moves time on and takes the emitter's position. Emission ends before playing does:
 * without looping, a simulation still plays while particles are alive.
 */
#include "platform/render/ParticleSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::render;

namespace {

// Holds the emitter at the origin, so no motion of the particles comes from it.
void Step(ParticleSimulation& p, int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i)
        p.Update(dt, {0, 0, 0});
}

} // namespace

TEST(ParticleSimulation, BurstPlaysOnceAndEndsAfterItsLifetime) {
    ParticleSettings s;
    s.Duration = 0.5f;
    s.StartLifetime = 1.0f;
    s.Bursts = {{0.0f, 30}, {0.25f, 10}};
    ParticleSimulation p(s);
    EXPECT_FALSE(p.IsPlaying());
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    Step(p, 1);
    EXPECT_EQ(p.GetAliveCount(), 30);
    // 16 frames in all make 0.267 s, so the second burst is out: 30 + 10.
    Step(p, 15); // past 0.25 s
    EXPECT_EQ(p.GetAliveCount(), 40);
    Step(p, 15); // past the 0.5 s cycle: emission over, particles still alive
    EXPECT_FALSE(p.IsEmitting());
    EXPECT_TRUE(p.IsPlaying());
    // 91 frames in all make 1.52 s; the second burst, born near 0.25 s, was gone by about 1.27 s.
    Step(p, 60); // everything older than 1 s
    EXPECT_EQ(p.GetAliveCount(), 0);
    EXPECT_FALSE(p.IsPlaying());
}

TEST(ParticleSimulation, LoopingRateAndPoolLimit) {
    ParticleSettings s;
    s.Duration = 1.0f;
    s.Looping = true;
    // Longer than the 2 s run, so nothing dies and the alive count equals the number emitted.
    s.StartLifetime = 10.0f;
    s.EmissionRate = 30.0f;
    s.Bursts = {{0.0f, 5}};
    s.MaxParticles = 1000;
    ParticleSimulation p(s);
    p.Play();
    Step(p, 120, 1.0f / 60.0f); // two cycles: 2 x (30 + 5)
    EXPECT_NEAR(p.GetAliveCount(), 70, 1);
    EXPECT_TRUE(p.IsEmitting());

    s.MaxParticles = 8;
    ParticleSimulation small(s);
    small.Play();
    Step(small, 120);
    EXPECT_EQ(small.GetAliveCount(), 8);
    // The particles had about 8 s or more to live, yet playing ends at once.
    small.Stop(true);
    EXPECT_FALSE(small.IsPlaying());
}

TEST(ParticleSimulation, ParticlesFallAndFade) {
    ParticleSettings s;
    s.StartSpeed = 0.0f;
    s.ShapeRadius = 0.0f;
    s.StartLifetime = 1.0f;
    s.Bursts = {{0.0f, 1}};
    ParticleSimulation p(s);
    p.Play();
    Step(p, 30);
    ASSERT_EQ(p.GetAliveCount(), 1);
    EXPECT_LT(p.GetParticles()[0].Position.y, -0.5f);
    // Born in the first of the 30 steps, the particle has aged by 29 of them: 1 - 29/60 = 0.517.
    EXPECT_NEAR(p.GetParticles()[0].Color.a, 1.0f - 29.0f / 60.0f, 0.02f);
}

// A moving emitter's rate particles lie along the way it went in the step, not in a heap at its
// end; after ForgetOrigin (it was moved, as a pooled ball is) they start where it is now.
TEST(ParticleSimulation, RateParticlesLieAlongTheEmittersWayUnlessItWasMoved) {
    ParticleSettings s;
    s.Duration = 1.0f;
    s.Looping = true;
    s.StartLifetime = 1.0f;
    s.StartSpeed = 0.0f;
    s.ShapeRadius = 0.0f;
    s.EmissionRate = 600.0f; // ten a frame
    s.MaxParticles = 100;
    ParticleSimulation p(s);
    p.Play();
    p.Update(1.0f / 60.0f, {0, 0, 0});
    // New particles come after the older ones in the list and none dies within these few frames,
    // so the loops below can start at the old count.
    const int first = p.GetAliveCount();
    p.Update(1.0f / 60.0f, {0, 0, 2});
    ASSERT_GE(p.GetAliveCount() - first, 9);
    float nearest = 2.0f, farthest = 0.0f;
    for (int i = first; i < p.GetAliveCount(); ++i) {
        nearest = std::min(nearest, p.GetParticles()[i].Position.z);
        farthest = std::max(farthest, p.GetParticles()[i].Position.z);
    }
    // Ten particles over 2 units lie 0.2 apart, so the nearest is at about 0.2 and the last at 2.
    EXPECT_LT(nearest, 0.3f) << "the trail reaches back to where the emitter was";
    EXPECT_NEAR(farthest, 2.0f, 1e-4f);

    // Without this call the next particles would be spread between x 0 and x 5.
    p.ForgetOrigin();
    const int before = p.GetAliveCount();
    p.Update(1.0f / 60.0f, {5, 0, 2});
    ASSERT_GT(p.GetAliveCount(), before);
    for (int i = before; i < p.GetAliveCount(); ++i)
        EXPECT_NEAR(p.GetParticles()[i].Position.x, 5.0f, 1e-4f) << "no trail across the jump";
}
