#pragma once

#include <cstdint>
#include <random>

namespace platform::app {

/// The engine's shared random generator. The game never seeds it; `bx --seed N` does, for
/// repeatable runs.
class Random {
public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : _engine(seed) {}
    void Seed(std::uint64_t seed) { _engine.seed(seed); }
    /// An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(_engine);
    }
    /// A float in [min, max].
    float Range(float min, float max) {
        if (max <= min) return min;
        return min + static_cast<float>(static_cast<double>(_engine() - std::mt19937_64::min()) /
                                        static_cast<double>(std::mt19937_64::max() - std::mt19937_64::min())) *
                         (max - min);
    }
    /// A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 _engine;
};

} // namespace platform::app
