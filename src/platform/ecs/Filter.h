#pragma once

#include "platform/ecs/World.h"

#include <array>
#include <tuple>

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
        // A pool only holds ids of existing slots, so once it holds this one the generation can be
        // read without a bounds test.
        if (!(pool.Has(e.Id) && _world->IsAliveSlot(e))) [[unlikely]]
            Refuse<T>(e);
        return pool.At(e.Id);
    }

    class Sentinel {};
    class Iterator {
    public:
        explicit Iterator(FilterData* data) : _data(data), _end(data->Count()) { _data->Lock(); }
        Iterator(const Iterator& o) : _data(o._data), _index(o._index), _end(o._end) { _data->Lock(); }
        Iterator& operator=(const Iterator&) = delete;
        ~Iterator() { _data->Unlock(); }
        Entity operator*() const { return _data->Data()[_index]; }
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
    template <class T>
    [[noreturn, gnu::cold, gnu::noinline]] void Refuse(Entity e) const {
        if (!_world->IsAlive(e)) detail::ThrowNotAlive(_world, e, detail::TypeNameOf<T>(), "Filter::Get");
        detail::ThrowMissing(e, detail::TypeNameOf<T>());
    }

    FilterData* _data = nullptr;
    World* _world = nullptr;
    std::tuple<Pool<I>*...> _pools{};
};

} // namespace ecs
