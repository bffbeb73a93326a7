#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::audio::detail {

/// `samples` (16-bit, `channels` interleaved) played `rate` times faster, by linear interpolation:
/// rate 2 gives half the frames an octave up, rate 1 a copy. A rate that is not positive and
/// finite, or a channel count below 1, gives a copy.
std::vector<std::int16_t> Resample(std::span<const std::int16_t> samples, int channels, float rate);

} // namespace platform::audio::detail
