/*
 * Checks the random numbers with fixed seeds, so each run draws the same values and the
 * statistical bounds cannot fail by chance. Integer ranges leave out the upper bound while float
 * ranges may reach both. Equal seeds must give equal sequences, through the constructor, a later
 * reseed or the shared generator.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

using platform::random::Random;

TEST(RandomTests, IntegerRangeExcludesTheUpperBoundAndIsUniform) {
    Random random(7);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        const int value = random.Range(-2, 4);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 4);
        ++counts[static_cast<std::size_t>(value + 2)];
    }
    // Six values share 60000 draws, so about 10000 each. The standard deviation is about 91, so
    // 500 is a wide margin.
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 500);
}

TEST(RandomTests, IntegerRangeEdges) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed integer range gives back its first bound.
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(3, 4), 3);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 64; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX); // the widest span must not overflow
        ASSERT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTests, FloatRangeIncludesBothEndsAndAcceptsReversedBounds) {
    Random random(3);
    // Both start outside the range on the far side, so the first draw replaces them.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Range(0.25f, 0.75f);
        ASSERT_GE(value, 0.25f);
        ASSERT_LE(value, 0.75f);
        low = std::min(low, value);
        high = std::max(high, value);
        const float reversed = random.Range(2.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_LT(low, 0.26f);
    EXPECT_GT(high, 0.74f);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTests, ASeedRepeatsTheSameNumbersOnEveryPlatform) {
    Random a(42), b(1);
    b.SetSeed(42);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) {
        first.push_back(a.Range(0, 1000));
        EXPECT_EQ(first.back(), b.Range(0, 1000));
        // Float draws advance the generator too, so the numbers listed below depend on this
        // alternation.
        EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    }
    // mt19937 is fixed by the standard and the mapping is ours, so these numbers never change.
    EXPECT_EQ(first, (std::vector<int>{542, 876, 26, 620, 950, 378, 210, 231}));

    EXPECT_EQ(Random::Configure({.Seed = 42}), 42u);
    EXPECT_EQ(Random::Shared().Range(0, 1000), first[0]);
}

} // namespace
