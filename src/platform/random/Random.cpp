/*
 * Turns the raw 32-bit output of one engine into integers and floats. Range and Value draw from
 * the same engine state, so a replay needs the same seed and the same calls in the same order;
 * Configure restarts the shared sequence.
 */
#include "platform/random/Random.h"

#include <algorithm>
#include <chrono>

namespace platform::random {

Random& Random::Shared() {
    static Random shared(ClockSeed());
    return shared;
}

std::uint32_t Random::Configure(const RandomSettings& settings) {
    const std::uint32_t seed = settings.Seed.value_or(ClockSeed());
    Shared().SetSeed(seed);
    return seed;
}

std::uint32_t Random::ClockSeed() {
    const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Multiplying by a large odd constant spreads the steady ticks over the high bits, which the
    // next line folds into the low half so that both halves affect the seed.
    const std::uint64_t mixed = now ^ (ticks * 0x9E3779B97F4A7C15ull);
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

void Random::SetSeed(std::uint32_t seed) {
    _seed = seed;
    _engine.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The subtraction is done in 64 bits because the widest range, 4294967295 values, overflows
    // int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Reject the low 2^32 mod span draws so every value is equally likely.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
    // For span 6 the threshold is 4: draws 0 to 3 are redrawn, leaving 4294967292 values, an exact
    // multiple of 6.
    std::uint32_t draw = 0;
    do {
        draw = static_cast<std::uint32_t>(_engine());
    } while (draw < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

float Random::Range(float min, float max) {
    const double unit = static_cast<double>(static_cast<std::uint32_t>(_engine())) / 4294967295.0;
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
    // Rounding to float must not step outside the closed range.
    return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

} // namespace platform::random
