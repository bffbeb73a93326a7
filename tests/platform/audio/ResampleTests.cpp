/*
 * Checks that resampling interleaved 16-bit sound changes length and pitch together, keeps the
 * channels apart and returns the input unchanged for arguments it cannot use. StereoSine builds
 * the input and Crossings measures pitch by counting sign changes.
 */
#include "platform/audio/detail/Resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using platform::audio::detail::Resample;

// Two channels: a sine of `cycles` periods on the left, its negation on the right.
std::vector<std::int16_t> StereoSine(int frames, int cycles) {
    std::vector<std::int16_t> s;
    for (int f = 0; f < frames; ++f) {
        const auto v =
            static_cast<std::int16_t>(std::lround(20000.0 * std::sin(6.283185307 * cycles * f / frames)));
        s.push_back(v);
        s.push_back(static_cast<std::int16_t>(-v));
    }
    return s;
}

// Compares each sample with the one a frame earlier in the same channel, hence the start at the
// second frame. Zero counts as positive.
int Crossings(const std::vector<std::int16_t>& s, int channel) {
    int n = 0;
    for (std::size_t i = 2 + channel; i < s.size(); i += 2)
        n += (s[i - 2] < 0) != (s[i] < 0) ? 1 : 0;
    return n;
}

TEST(ResampleTests, ARateChangesLengthAndPitchTogetherAndKeepsTheChannelsApart) {
    const std::vector<std::int16_t> in = StereoSine(2000, 20);
    struct Case {
        float Rate;
        std::size_t Frames;
    };
    // The lengths are floor((2000 - 1) / Rate) + 1: for 1.5 that is floor(1332.67) + 1 = 1333.
    for (const Case c : {Case{2.0f, 1000}, Case{0.5f, 3999}, Case{1.5f, 1333}}) {
        const std::vector<std::int16_t> out = Resample(in, 2, c.Rate);
        ASSERT_EQ(out.size(), c.Frames * 2) << c.Rate;
        // The same periods in fewer (or more) frames: the crossings stay, so the pitch moved by the rate.
        EXPECT_NEAR(Crossings(out, 0), Crossings(in, 0), 1) << c.Rate;
        // The right channel mirrors the left, so any mixing of the two would break the symmetry.
        // The tolerance of 1 allows for rounding.
        for (std::size_t f = 0; f < c.Frames; ++f)
            ASSERT_NEAR(out[2 * f], -out[2 * f + 1], 1) << c.Rate << " frame " << f;
        EXPECT_EQ(out[0], in[0]);
    }
}

TEST(ResampleTests, UnusableRatesAndShortInputsGiveACopy) {
    const std::vector<std::int16_t> in = StereoSine(64, 2);
    for (float rate :
         {1.0f, 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(Resample(in, 2, rate), in) << rate;
    EXPECT_EQ(Resample(in, 0, 2.0f), in);
    // A single frame has no neighbour to interpolate with.
    const std::vector<std::int16_t> one = {5, -5};
    EXPECT_EQ(Resample(one, 2, 2.0f), one);
}

} // namespace
