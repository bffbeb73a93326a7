#pragma once

#include "platform/ecs/ComponentType.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace ecs {

class World;

/// Type-erased face of a component pool, for what the world does without knowing the type.
class IPool {
public:
    virtual ~IPool() = default;
    virtual bool Has(std::uint32_t id) const = 0;
    /// Drops the component of entity `id` and runs its reset step; the world updates filters.
    virtual void Erase(std::uint32_t id) = 0;
    /// Drops the component of entity `id` without its reset step (an entity being destroyed whose
    /// reset step for this type already ran once and attached the type again).
    virtual void Discard(std::uint32_t id) = 0;
    virtual std::uint32_t Count() const = 0;
    virtual const std::uint32_t* Entities() const = 0;
    virtual std::string_view TypeName() const = 0;
    /// Grows the id index to cover `ids` ids and the member list to hold as many, without
    /// changing what is stored (values keep the capacity they reached).
    virtual void Reserve(std::uint32_t ids) = 0;

    /// Index of this pool in its world, the bit it owns in every entity's component mask.
    std::uint32_t Index = 0;
    TypeId Type = 0;
};

/// Sparse-set storage of one component type: dense arrays of entity ids and values, and a sparse
/// map from entity id to dense index. Attach, remove and lookup are O(1); the dense arrays keep
/// their capacity so steady-state frames do not allocate.
template <class T>
class Pool final : public IPool {
public:
    static constexpr std::uint32_t None = 0xffffffffu;

    bool Has(std::uint32_t id) const override { return id < _sparse.size() && _sparse[id] != None; }

    /// The stored value; the entity must have it (callers check `Has` first).
    T& At(std::uint32_t id) {
        if constexpr (IsTag<T>) {
            return _tag;
        } else {
            assert(Has(id));
            return _values[_sparse[id]];
        }
    }

    /// The value of a member of a filter that includes T, whose position in the filter is `k`:
    /// where pool and filter were filled in the same order the value sits at the same position,
    /// read in sequence; elsewhere through the index. The entity must have T.
    T& AtMember(std::uint32_t id, std::uint32_t k) {
        if constexpr (IsTag<T>) {
            return _tag;
        } else {
            assert(Has(id) && k < _dense.size());
            if (_dense[k] == id) [[likely]]
                return _values[k];
            return _values[_sparse[id]];
        }
    }

    /// The value at position `k` of the dense arrays.
    T& ValueAt(std::uint32_t k) {
        if constexpr (IsTag<T>) {
            return _tag;
        } else {
            assert(k < _values.size());
            return _values[k];
        }
    }
    std::uint32_t IdAt(std::uint32_t k) const { return _dense[k]; }
    /// Counts removals, the only changes that move a stored value or free a position: positions
    /// a loop has checked stay as they were while it is unchanged.
    std::uint32_t Moves() const { return _moves; }

    T* TryAt(std::uint32_t id) {
        if (!Has(id)) return nullptr;
        return &At(id);
    }

    /// Attaches a zero-initialised value; the entity must not have one yet. When the index must
    /// grow it covers at least `idSlots` ids (the world's entities so far), so that the first attach
    /// to a late, high id in the middle of a round does not allocate.
    T& Insert(std::uint32_t id, std::size_t idSlots = 0) {
        if (id >= _sparse.size()) _sparse.resize(std::max(std::size_t(id) + 1 + (id >> 1), idSlots), None);
        _sparse[id] = std::uint32_t(_dense.size());
        _dense.push_back(id);
        if constexpr (IsTag<T>) {
            return _tag;
        } else {
            return _values.emplace_back();
        }
    }

    void Erase(std::uint32_t id) override { Drop<HasReset<T>>(id); }
    void Discard(std::uint32_t id) override { Drop<false>(id); }

    std::uint32_t Count() const override { return std::uint32_t(_dense.size()); }
    const std::uint32_t* Entities() const override { return _dense.data(); }
    std::string_view TypeName() const override { return detail::TypeNameOf<T>(); }
    void Reserve(std::uint32_t ids) override {
        if (_sparse.size() < ids) _sparse.resize(ids, None);
        _dense.reserve(ids);
    }

private:
    template <bool RunReset>
    void Drop(std::uint32_t id) {
        assert(Has(id));
        const std::uint32_t index = _sparse[id];
        const std::uint32_t last = std::uint32_t(_dense.size() - 1);
        if constexpr (IsTag<T>) {
            MoveLastInto(index, last);
            if constexpr (RunReset) T{}.Reset();
        } else {
            // The value leaves storage before its reset step runs, so a reset that attaches or
            // removes components of this very type cannot invalidate what it is working on.
            T removed = std::move(_values[index]);
            if (index != last) _values[index] = std::move(_values[last]);
            _values.pop_back();
            MoveLastInto(index, last);
            if constexpr (RunReset) removed.Reset();
        }
    }

    void MoveLastInto(std::uint32_t index, std::uint32_t last) {
        ++_moves;
        const std::uint32_t id = _dense[index];
        if (index != last) {
            _dense[index] = _dense[last];
            _sparse[_dense[index]] = index;
        }
        _dense.pop_back();
        _sparse[id] = None;
    }

    std::vector<std::uint32_t> _sparse;
    std::vector<std::uint32_t> _dense;
    std::vector<T> _values;
    std::uint32_t _moves = 0;
    [[no_unique_address]] T _tag{};
};

} // namespace ecs
