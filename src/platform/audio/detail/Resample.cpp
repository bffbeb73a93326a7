/*
 * Resamples interleaved audio by stepping through the input at the given rate and blending the two
 * neighbouring frames, channel by channel.
 */
#include "platform/audio/detail/Resample.h"

#include <cmath>
#include <cstddef>

namespace platform::audio::detail {

std::vector<std::int16_t> Resample(std::span<const std::int16_t> samples, int channels, float rate) {
    // The negated comparison catches NaN as well as zero and negative rates.
    if (channels < 1 || !(rate > 0.0f) || !std::isfinite(rate) || rate == 1.0f)
        return {samples.begin(), samples.end()};
    const std::size_t stride = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / stride;
    // A single frame has no neighbour to blend with, and frames - 2 below would wrap.
    if (frames < 2) return {samples.begin(), samples.end()};
    // The last output frame stays within the input, so every read below has a right neighbour.
    const std::size_t outFrames =
        static_cast<std::size_t>(static_cast<double>(frames - 1) / static_cast<double>(rate)) + 1;
    std::vector<std::int16_t> out(outFrames * stride);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * static_cast<double>(rate);
        std::size_t left = static_cast<std::size_t>(at);
        // Five frames at rate 2 give positions 0, 2 and 4; at 4, left drops to 3 and t becomes 1,
        // which yields the last frame exactly.
        if (left >= frames - 1) left = frames - 2;
        const double t = at - static_cast<double>(left);
        for (std::size_t c = 0; c < stride; ++c) {
            const double a = samples[left * stride + c];
            const double b = samples[(left + 1) * stride + c];
            out[f * stride + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

} // namespace platform::audio::detail
