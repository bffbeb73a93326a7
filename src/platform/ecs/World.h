#pragma once
// The entity world: entities, their components in per-type pools, and the cached filters over them.
// Everything the game's systems share lives here. The shape follows what the systems rely on:
// get-or-add attach, reset steps on removal, "last component removed destroys the entity", and
// filters that follow changes at once except while they are iterated.

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Mask.h"
#include "platform/ecs/Pool.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ecs {

/// Initial capacities; the world grows past them as needed.
struct WorldSettings {
    std::uint32_t Entities = 512;
    std::uint32_t Pools = 64;
    std::uint32_t Filters = 64;
};

/// Membership of one filter signature, shared by every `Filter` field that names it.
class FilterData {
public:
    static constexpr std::uint32_t None = 0xffffffffu;

    const Mask& Include() const { return _include; }
    const Mask& Exclude() const { return _exclude; }
    bool Matches(const Mask& m) const { return m.ContainsAll(_include) && !m.Intersects(_exclude); }

    std::uint32_t Count() const { return std::uint32_t(_dense.size()); }
    bool IsEmpty() const { return _dense.empty(); }
    const Entity* Data() const { return _dense.data(); }
    bool Contains(std::uint32_t id) const { return id < _sparse.size() && _sparse[id] != None; }

    /// While locked (being iterated) membership changes wait in a queue; the last unlock applies them.
    void Lock() { ++_locks; }
    void Unlock();
    bool IsLocked() const { return _locks > 0; }

private:
    friend class World;
    void Add(Entity e);
    void Erase(std::uint32_t id);
    void Changed(std::uint32_t id);

    World* _world = nullptr;
    Mask _include;
    Mask _exclude;
    std::vector<Entity> _dense;
    std::vector<std::uint32_t> _sparse;
    std::vector<std::uint32_t> _pending;
    int _locks = 0;
};

class World {
public:
    explicit World(const WorldSettings& settings = {});
    /// Destroys every live entity, so reset steps run (a view link destroys its scene object).
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// True while `w` points at a world that has not been destroyed.
    static bool IsLive(const World* w);

    /// A new entity without components; it lives until destroyed or its last component goes.
    Entity CreateEntity();
    /// Removes every component (running reset steps) and recycles the id; no-op on a dead handle.
    void DestroyEntity(Entity e);
    bool IsAlive(Entity e) const {
        return e.Owner == this && e.Id < _entities.size() && _entities[e.Id].Gen == e.Gen && _entities[e.Id].Alive;
    }
    /// Live entities.
    std::uint32_t EntityCount() const { return _aliveCount; }

    /// Get-or-add: the stored T of a live entity, or a zero-initialised one attached now.
    template <class T>
    T& Get(Entity e);
    /// Get-or-add then assign.
    template <class T>
    T& Set(Entity e, T value) {
        T& c = Get<T>(e);
        c = std::move(value);
        return c;
    }
    template <class T>
    T* TryGet(Entity e);
    template <class T>
    bool Has(Entity e) const;
    /// Removes T when present; the entity is destroyed when it was its last component.
    template <class T>
    void Remove(Entity e);
    /// Removes T from every entity that has it (a one-frame deletion).
    template <class T>
    void RemoveAll();

    template <class T>
    Pool<T>& GetPool();
    /// The pool of a type, or nullptr when no entity of this world ever had the type.
    IPool* TryGetPool(TypeId type) const { return type < _poolsByType.size() ? _poolsByType[type] : nullptr; }
    std::uint32_t PoolCount() const { return std::uint32_t(_pools.size()); }
    IPool& PoolAt(std::uint32_t index) const { return *_pools[index]; }

    /// Component count of a live entity.
    std::uint32_t ComponentCount(Entity e) const { return IsAlive(e) ? _entities[e.Id].Count : 0; }
    /// Calls f(IPool&) for every component type the live entity has, in pool order.
    template <class F>
    void ForEachComponent(Entity e, F&& f) const {
        if (!IsAlive(e)) return;
        _entities[e.Id].Components.ForEach([&](std::uint32_t bit) { f(*_pools[bit]); });
    }
    /// Calls f(Entity) for every live entity, in id order.
    template <class F>
    void ForEachEntity(F&& f) const {
        for (std::uint32_t id = 1; id < _entities.size(); ++id)
            if (_entities[id].Alive) f(Entity{id, _entities[id].Gen, const_cast<World*>(this)});
    }

    /// The shared membership of the filter that includes `inc` and excludes `exc` (type ids),
    /// created and filled on first request. Requests with the same sets share one instance.
    FilterData& GetFilterData(const TypeId* inc, std::size_t incCount, const TypeId* exc, std::size_t excCount,
                              IPool* const* pools);
    std::uint32_t FilterCount() const { return std::uint32_t(_filters.size()); }

private:
    friend class FilterData;
    struct EntityData {
        std::uint32_t Gen = 1;
        std::uint32_t Count = 0;
        bool Alive = false;
        Mask Components;
    };

    IPool& CreatePool(TypeId type, std::unique_ptr<IPool> pool);
    void OnAttached(std::uint32_t id, std::uint32_t bit);
    void OnDetached(std::uint32_t id, std::uint32_t bit);
    void Detach(std::uint32_t id, IPool& pool);
    Entity HandleOf(std::uint32_t id) const { return Entity{id, _entities[id].Gen, const_cast<World*>(this)}; }

    std::vector<EntityData> _entities;
    std::vector<std::uint32_t> _freeIds;
    std::uint32_t _aliveCount = 0;
    std::vector<std::unique_ptr<IPool>> _pools;
    std::vector<IPool*> _poolsByType;
    std::vector<std::unique_ptr<FilterData>> _filters;
    std::vector<std::vector<FilterData*>> _filtersByPool;
    std::unordered_map<std::string, FilterData*> _filtersBySignature;
};

template <class T>
Pool<T>& World::GetPool() {
    const TypeId type = TypeIdOf<T>();
    if (type < _poolsByType.size() && _poolsByType[type]) return static_cast<Pool<T>&>(*_poolsByType[type]);
    return static_cast<Pool<T>&>(CreatePool(type, std::make_unique<Pool<T>>()));
}

template <class T>
T& World::Get(Entity e) {
    assert(IsAlive(e) && "Get on an entity that is not alive");
    Pool<T>& pool = GetPool<T>();
    if (pool.Has(e.Id)) return pool.At(e.Id);
    T& value = pool.Insert(e.Id);
    OnAttached(e.Id, pool.Index);
    // Filter updates never touch pool storage, so the reference is still the stored value.
    return value;
}

template <class T>
T* World::TryGet(Entity e) {
    if (!IsAlive(e)) return nullptr;
    IPool* pool = TryGetPool(TypeIdOf<T>());
    return pool ? static_cast<Pool<T>*>(pool)->TryAt(e.Id) : nullptr;
}

template <class T>
bool World::Has(Entity e) const {
    if (!IsAlive(e)) return false;
    IPool* pool = TryGetPool(TypeIdOf<T>());
    return pool && pool->Has(e.Id);
}

template <class T>
void World::Remove(Entity e) {
    if (!IsAlive(e)) return;
    IPool* pool = TryGetPool(TypeIdOf<T>());
    if (pool && pool->Has(e.Id)) Detach(e.Id, *pool);
}

template <class T>
void World::RemoveAll() {
    IPool* pool = TryGetPool(TypeIdOf<T>());
    if (!pool) return;
    // From the back: each removal swaps the last entry into the freed slot.
    while (pool->Count() > 0) Detach(pool->Entities()[pool->Count() - 1], *pool);
}

// Entity conveniences: the handle carries its world.
inline bool Entity::IsAlive() const { return Owner && World::IsLive(Owner) && Owner->IsAlive(*this); }
template <class T>
T& Entity::Get() const {
    return Owner->Get<T>(*this);
}
template <class T>
T* Entity::TryGet() const {
    return IsAlive() ? Owner->TryGet<T>(*this) : nullptr;
}
template <class T>
bool Entity::Has() const {
    return IsAlive() && Owner->Has<T>(*this);
}
template <class T>
void Entity::Remove() const {
    if (IsAlive()) Owner->Remove<T>(*this);
}
inline void Entity::Destroy() const {
    if (IsAlive()) Owner->DestroyEntity(*this);
}

} // namespace ecs
