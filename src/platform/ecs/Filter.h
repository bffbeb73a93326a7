#pragma once

#include "platform/ecs/World.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ecs {

/// Component types an entity must have (one to six).
template <class... T>
struct Inc {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 6, "a filter includes one to six types");
};
/// Component types an entity must not have (up to two).
template <class... T>
struct Exc {
    static_assert(sizeof...(T) <= 2, "a filter excludes at most two types");
};

// Declared in World.h (a friend of the world); `Exc<>` is the default exclusion list.
template <class IncList, class ExcList = Exc<>>
class Filter;

/// A system's view of the entities that have every `I` and no `E`. Filled by injection (or by
/// `Bind`); all filters of the same signature in a world share one membership list.
///
/// Iterating locks the membership: entities that gain or lose a match during the loop are added or
/// dropped when the loop ends, so a loop visits exactly the entities present when it started.
template <class... I, class... E>
class Filter<Inc<I...>, Exc<E...>> {
public:
    /// Attaches this field to the shared filter of `world`.
    void Bind(World& world) {
        std::array<IPool*, sizeof...(I) + sizeof...(E)> pools{&world.GetPool<I>()..., &world.GetPool<E>()...};
        const std::array<TypeId, sizeof...(I)> inc{TypeIdOf<I>()...};
        if constexpr (sizeof...(E) > 0) {
            const std::array<TypeId, sizeof...(E)> exc{TypeIdOf<E>()...};
            _data = &world.GetFilterData(inc.data(), inc.size(), exc.data(), exc.size(), pools.data());
        } else {
            _data = &world.GetFilterData(inc.data(), inc.size(), nullptr, 0, pools.data());
        }
        _pools = std::tuple<Pool<I>*...>{&world.GetPool<I>()...};
        _world = &world;
        _alignment = {}; // what was known of another world's pools says nothing of these
    }
    bool IsBound() const { return _data != nullptr; }

    bool IsEmpty() const { return _data->IsEmpty(); }
    std::uint32_t Count() const { return _data->Count(); }
    /// The i-th member (0 <= i < Count()).
    Entity GetEntity(std::uint32_t i) const { return _data->Data()[i]; }
    World& GetWorld() const { return *_world; }

    /// The included component `T` of a member entity, without a lookup of the pool. A member
    /// destroyed earlier in the same loop throws `DeadEntityError` (ask `IsAlive` first), one that
    /// lost T meanwhile throws `MissingComponentError`; neither reads another entity's data.
    template <class T>
    T& Get(Entity e) const {
        Pool<T>& pool = *std::get<Pool<T>*>(_pools);
        const FilterData& data = *_data;
        // The member the loop reached, while no member has lost anything since the loop began: it
        // is alive and has T, and its position in the filter is often its position in the pool.
        const std::uint32_t k = data.Cursor();
        if (data.IsTrusted() && data.Data()[k] == e) [[likely]]
            return pool.AtMember(e.Id, k);
        // A pool only holds ids of existing slots, so once it holds this one the generation can be
        // read without a bounds test.
        if (!(pool.Has(e.Id) && _world->IsAliveSlot(e))) [[unlikely]]
            Refuse<T>(e);
        return pool.At(e.Id);
    }

    /// Calls f(Entity, I&...) - or f(I&...) - for every member, in order, with its included
    /// components. Like a range-for it locks the membership; a member destroyed or stripped of an
    /// included type earlier in the same loop is skipped, never handed over.
    template <class F>
    void Each(F&& f) const {
        FilterData& data = *_data;
        const Lock lock(data);
        const std::uint32_t n = data.Count();
        std::uint32_t k = 0;
        if (data.IsTrusted()) {
            // Where every pool holds the members at their own positions, values are read in
            // sequence. Trust covers that stretch too: while no member has lost anything, a pool
            // loses only non-members, which sit past it, and its last value (moved into the gap)
            // sits past it as well.
            const std::uint32_t aligned = AlignedPrefix(n);
            for (; k < aligned && data.IsTrusted(); ++k)
                Call(f, data.Data() + k, std::get<Pool<I>*>(_pools)->ValueAt(k)...);
        }
        for (; k < n; ++k) {
            const Entity* member = data.Data() + k;
            const std::uint32_t id = member->Id;
            if (data.IsTrusted()) [[likely]] {
                Call(f, member, std::get<Pool<I>*>(_pools)->AtMember(id, k)...);
            } else if ((std::get<Pool<I>*>(_pools)->Has(id) && ...) && _world->IsAliveSlot(*member)) {
                Call(f, member, std::get<Pool<I>*>(_pools)->At(id)...);
            }
        }
    }

    class Sentinel {};
    class Iterator {
    public:
        explicit Iterator(FilterData* data) : _data(data), _end(data->Count()) { _data->Lock(); }
        Iterator(const Iterator& o) : _data(o._data), _index(o._index), _end(o._end) { _data->Lock(); }
        Iterator& operator=(const Iterator&) = delete;
        ~Iterator() { _data->Unlock(); }
        Entity operator*() const {
            _data->SetCursor(_index);
            return _data->Data()[_index];
        }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        bool operator!=(Sentinel) const { return _index < _end; }
        bool operator==(Sentinel) const { return _index >= _end; }

    private:
        FilterData* _data;
        std::uint32_t _index = 0;
        std::uint32_t _end;
    };

    Iterator begin() const { return Iterator(_data); }
    Sentinel end() const { return {}; }

private:
    class Lock {
    public:
        explicit Lock(FilterData& data) : _data(data) { _data.Lock(); }
        ~Lock() { _data.Unlock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        FilterData& _data;
    };

    // How far, from the start, a pool holds this filter's members at the filter's own positions;
    // checked afresh only past the stretch already known, unless either side lost an element.
    struct Alignment {
        std::uint32_t FilterMoves = 0;
        std::uint32_t PoolMoves = 0;
        std::uint32_t Prefix = 0;
    };

    template <class T>
    void Align(Alignment& a, std::uint32_t n, std::uint32_t& shortest) const {
        if constexpr (!IsTag<T>) {
            const Pool<T>& pool = *std::get<Pool<T>*>(_pools);
            if (a.FilterMoves != _data->Moves() || a.PoolMoves != pool.Moves())
                a = {_data->Moves(), pool.Moves(), 0};
            const Entity* members = _data->Data();
            std::uint32_t p = std::min(a.Prefix, n);
            while (p < n && pool.IdAt(p) == members[p].Id)
                ++p;
            a.Prefix = p;
            shortest = std::min(shortest, p);
        }
    }

    template <std::size_t... N>
    std::uint32_t AlignedPrefix(std::uint32_t n, std::index_sequence<N...>) const {
        std::uint32_t shortest = n;
        (Align<I>(_alignment[N], n, shortest), ...);
        return shortest;
    }
    std::uint32_t AlignedPrefix(std::uint32_t n) const {
        return AlignedPrefix(n, std::index_sequence_for<I...>{});
    }

    template <class F, class... C>
    static void Call(F& f, const Entity* member, C&... c) {
        if constexpr (std::is_invocable_v<F&, Entity, C&...>) {
            // A copy: the body may grow the member list (Reserve) under a reference into it.
            const Entity e = *member;
            f(e, c...);
        } else {
            f(c...);
        }
    }

    template <class T>
    [[noreturn, gnu::cold, gnu::noinline]] void Refuse(Entity e) const {
        if (!_world->IsAlive(e)) detail::ThrowNotAlive(_world, e, detail::TypeNameOf<T>(), "Filter::Get");
        detail::ThrowMissing(e, detail::TypeNameOf<T>());
    }

    FilterData* _data = nullptr;
    World* _world = nullptr;
    std::tuple<Pool<I>*...> _pools{};
    mutable std::array<Alignment, sizeof...(I)> _alignment{};
};

} // namespace ecs
