#pragma once

// The pairs of colliders that touched in the last step, asked about once per contact manifold in
// every step. An open-addressed table answers in one probe or two and is refilled in place, where
// a sorted list paid a sort of every touching pair in every step. The table only grows, when a step
// meets more pairs than any before, so a steady round does not allocate.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::physics::detail {

class PairSet {
public:
    /// Room for `expected` keys without growing.
    explicit PairSet(std::size_t expected = 16) { Rebuild(SlotsFor(expected)); }

    std::size_t Size() const { return _size; }
    bool Contains(std::uint64_t key) const {
        for (std::size_t i = Home(key);; i = (i + 1) & _mask) {
            if (_slots[i] == key) return true;
            if (_slots[i] == Empty) return false;
        }
    }
    /// Adds the key unless it is there already.
    void Insert(std::uint64_t key) {
        if ((_used + 1) * 2 > _slots.size()) Rebuild(_slots.size() * 2);
        Place(key);
    }
    void Clear() {
        std::fill(_slots.begin(), _slots.end(), Empty);
        _size = 0;
        _used = 0;
    }
    /// Removes every key for which `remove(key)` holds.
    template <class Predicate>
    void EraseIf(Predicate remove) {
        for (std::uint64_t& slot : _slots)
            if (slot != Empty && slot != Removed && remove(slot)) {
                slot = Removed; // probing goes on past it
                --_size;
            }
    }
    void Swap(PairSet& other) noexcept {
        _slots.swap(other._slots);
        std::swap(_mask, other._mask);
        std::swap(_size, other._size);
        std::swap(_used, other._used);
    }

private:
    // Pair keys hold two collider indices below 2^31, so neither marker is ever a key.
    static constexpr std::uint64_t Empty = ~std::uint64_t{0};
    static constexpr std::uint64_t Removed = ~std::uint64_t{0} - 1;

    static std::size_t SlotsFor(std::size_t expected) {
        std::size_t slots = 32;
        while (slots < expected * 2)
            slots *= 2;
        return slots;
    }
    std::size_t Home(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & _mask;
    }
    void Place(std::uint64_t key) {
        std::size_t i = Home(key);
        for (; _slots[i] != Empty; i = (i + 1) & _mask)
            if (_slots[i] == key) return;
        _slots[i] = key;
        ++_size;
        ++_used;
    }
    void Rebuild(std::size_t slots) {
        std::vector<std::uint64_t> old(slots, Empty);
        old.swap(_slots);
        _mask = slots - 1;
        _size = 0;
        _used = 0;
        for (std::uint64_t key : old)
            if (key != Empty && key != Removed) Place(key);
    }

    std::vector<std::uint64_t> _slots;
    std::size_t _mask = 0;
    std::size_t _size = 0; // keys held
    std::size_t _used = 0; // slots no longer empty (keys and removed ones)
};

} // namespace platform::physics::detail
