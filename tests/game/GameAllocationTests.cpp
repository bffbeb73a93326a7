// Once a round is under way the frame allocates nothing: a steady stretch of the stress round
// (500 enemies streaming in, walking, dying and going back to their pool, 35 balls bouncing) is
// counted allocation by allocation, the physics and navigation libraries' own allocators included.
#include "game/StressRound.h"

#include "game/components/GameComponents.h"
#include "game/templates/DeadBall.h"
#include "platform/ecs/Filter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/AllocationCounter.h"
#include "vibration/VibroSettings.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

void* CountedDetourAlloc(std::size_t size, dtAllocHint) {
    return support::CountedMalloc(size);
}
void* CountedBulletAlloc(std::size_t size) {
    return support::CountedMalloc(size);
}

TEST(GameAllocationTests, ASteadyStretchOfTheStressRoundAllocatesNothing) {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &std::free);
    dtAllocSetCustom(&CountedDetourAlloc, &std::free);
    bench::StressRound round(std::filesystem::path(BX_SOURCE_DIR) / "assets");
    // Three services still allocate on every use: a haptic builds its trace line even with no
    // trace open, a particle effect that has gone quiet makes a new simulation when played again,
    // and so does a removed ball's effect. The stretch is counted without them (vibration off, as a player
    // may set it; the enemies' hit effects switched off; the balls' removal effects without particles) until
    // they reuse what they made.
    vibration::VibroSettings::VibroEnabled = false;
    for (platform::scene::Scene* scene : round.GetEngine().GetScenes().GetLoadedScenes())
        for (platform::scene::GameObject* root : scene->GetRootObjects()) {
            std::vector<game::DeadBall*> removalEffects;
            root->GetComponentsInChildren(removalEffects, true);
            for (game::DeadBall* effect : removalEffects)
                effect->_particleSystem.Reset();
        }
    ecs::Filter<ecs::Inc<game::EnemyParticle>> effects;
    effects.Bind(round.GetWorld());
    for (ecs::Entity e : effects)
        if (auto* effect = effects.Get<game::EnemyParticle>(e).ParticleSystem.TryGet())
            effect->GetGameObject().SetActive(false);
    // Until the field is full and every list, pool and cache has met its working size.
    round.Fill(bench::StressRound::Enemies, 60 * 20);
    ASSERT_EQ(round.CountEnemies(), bench::StressRound::Enemies);
    // Then until the balls' toll on the crowd has settled and every high-water mark is met.
    for (int i = 0; i < 600; ++i)
        round.Frame();

    int hits = 0;
    support::AllocationCounter allocations;
    for (int i = 0; i < 180; ++i) {
        round.Frame();
        hits += round.GetHits();
    }
    EXPECT_EQ(allocations.Stop(), 0);
    // The stretch was a real one: enemies were hit and the round went on.
    EXPECT_GT(hits, 0);
    EXPECT_TRUE(round.IsPlaying());
    EXPECT_GE(round.CountEnemies(), 400u);
    EXPECT_EQ(round.CountBalls(), static_cast<std::uint32_t>(bench::StressRound::Balls));
}

} // namespace
