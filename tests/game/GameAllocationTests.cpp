// Once a round is under way the frame allocates nothing: a steady stretch of the stress round
// (500 enemies streaming in, walking, dying and going back to their pool, 35 balls bouncing) is
// counted allocation by allocation, the physics and navigation libraries' own allocators included.
#include "game/StressRound.h"

#include "support/AllocationCounter.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
