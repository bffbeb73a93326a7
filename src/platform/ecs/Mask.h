#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace ecs {

/// One bit per pool of a world: what an entity has, what a filter includes or excludes.
class Mask {
public:
    static constexpr std::uint32_t Capacity = 256;

    void Set(std::uint32_t bit) { _words[bit >> 6] |= std::uint64_t(1) << (bit & 63); }
    void Clear(std::uint32_t bit) { _words[bit >> 6] &= ~(std::uint64_t(1) << (bit & 63)); }
    bool Test(std::uint32_t bit) const { return (_words[bit >> 6] >> (bit & 63)) & 1; }

    // Without early exits: four words are cheaper to combine than to branch on.
    bool ContainsAll(const Mask& m) const {
        std::uint64_t missing = 0;
        for (std::size_t i = 0; i < _words.size(); ++i)
            missing |= m._words[i] & ~_words[i];
        return missing == 0;
    }
    bool Intersects(const Mask& m) const {
        std::uint64_t common = 0;
        for (std::size_t i = 0; i < _words.size(); ++i)
            common |= _words[i] & m._words[i];
        return common != 0;
    }
    /// Has every bit of `all` and none of `none`.
    bool Matches(const Mask& all, const Mask& none) const {
        std::uint64_t wrong = 0;
        for (std::size_t i = 0; i < _words.size(); ++i)
            wrong |= (all._words[i] & ~_words[i]) | (none._words[i] & _words[i]);
        return wrong == 0;
    }
    bool IsEmpty() const {
        for (auto w : _words)
            if (w) return false;
        return true;
    }

    /// The lowest set bit, or Capacity when none is.
    std::uint32_t First() const {
        for (std::uint32_t i = 0; i < _words.size(); ++i)
            if (_words[i]) return i * 64 + std::uint32_t(std::countr_zero(_words[i]));
        return Capacity;
    }

    /// Calls f(bit) for every set bit, lowest first.
    template <class F>
    void ForEach(F&& f) const {
        for (std::uint32_t i = 0; i < _words.size(); ++i) {
            for (std::uint64_t w = _words[i]; w; w &= w - 1)
                f(i * 64 + std::uint32_t(std::countr_zero(w)));
        }
    }

private:
    std::array<std::uint64_t, Capacity / 64> _words{};
};

} // namespace ecs
