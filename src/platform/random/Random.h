#pragma once
// Random numbers for the game. One process-wide generator is shared by every module; the game never
// seeds it, the application does (from --seed for repeatable runs, from the clock otherwise).
// The distributions are our own over std::mt19937, whose output the standard fixes, so a seed gives
// the same numbers with every compiler and standard library.

#include <cstdint>
#include <optional>
#include <random>

namespace platform::random {

struct RandomSettings {
    std::optional<std::uint32_t> Seed = std::nullopt; // none: seeded from the clock
};

class Random {
public:
    explicit Random(std::uint32_t seed) { SetSeed(seed); }

    /// The shared generator; seeded from the clock until the application configures it.
    static Random& Shared();
    /// Seeds the shared generator from `settings` and returns the seed used (for logs and replays).
    static std::uint32_t Configure(const RandomSettings& settings);
    /// A seed taken from the clock.
    static std::uint32_t ClockSeed();

    void SetSeed(std::uint32_t seed);
    std::uint32_t GetSeed() const { return _seed; }

    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max], both ends included (also when min > max).
    float Range(float min, float max);
    /// Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 _engine;
    std::uint32_t _seed = 0;
};

} // namespace platform::random
