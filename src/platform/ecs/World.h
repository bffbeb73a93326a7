#pragma once
// The entity world: entities, their components in per-type pools, and the cached filters over them.
// Everything the game's systems share lives here. The shape follows what the systems rely on:
// get-or-add attach, reset steps on removal, "last component removed destroys the entity", and
// filters that follow changes at once except while they are iterated.
//
// Handles are checked on every access, in every build: a component is never read or written
// through a handle whose entity (or world) is gone. Reads of a missing entity answer "absent"
// (`TryGet`, `Has`, `IsAlive`), removals do nothing, and `Get` throws `DeadEntityError`.
// Worlds live on the main thread.

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityErrors.h"
#include "platform/ecs/Mask.h"
#include "platform/ecs/Pool.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ecs {

/// Initial capacities; the world grows past them as needed.
struct WorldSettings {
    std::uint32_t Entities = 512;
    std::uint32_t Pools = 64;
    std::uint32_t Filters = 64;
};

namespace detail {
struct LiveWorld {
    World* Address;
    std::uint32_t Serial;
};
/// Every world that exists. A handle looks its world up here before touching it, so a handle that
/// outlived its world reads as dead instead of dangling. Worlds are few (one per game scene host, a
/// handful in tests), so a scan is the fastest lookup.
inline std::vector<LiveWorld> LiveWorlds;

/// Builds the message for an access through a handle that is not alive, and throws it.
[[noreturn, gnu::cold]] void ThrowNotAlive(const World* world, Entity e, std::string_view type,
                                           std::string_view operation);
[[noreturn, gnu::cold]] void ThrowMissing(Entity e, std::string_view type);
} // namespace detail

template <class IncList, class ExcList>
class Filter;

/// Membership of one filter signature, shared by every `Filter` field that names it.
class FilterData {
public:
    static constexpr std::uint32_t None = 0xffffffffu;

    const Mask& Include() const { return _include; }
    const Mask& Exclude() const { return _exclude; }
    bool Matches(const Mask& m) const { return m.Matches(_include, _exclude); }

    std::uint32_t Count() const { return std::uint32_t(_dense.size()); }
    bool IsEmpty() const { return _dense.empty(); }
    const Entity* Data() const { return _dense.data(); }
    bool Contains(std::uint32_t id) const { return id < _sparse.size() && _sparse[id] != None; }

    /// While locked (being iterated) membership changes wait in a queue; the last unlock applies them.
    void Lock() {
        if (_locks++ == 0) {
            // Outside a loop membership equals the match, so at the start of one every member is
            // alive and holds every included type.
            _trusted = !_dense.empty();
            _cursor = 0;
        }
    }
    void Unlock();
    bool IsLocked() const { return _locks > 0; }

    /// True while every member is known to be alive and to hold every included type: the filter
    /// is iterated and no member has lost an included type (or died) since the loop began.
    bool IsTrusted() const { return _trusted; }
    /// Counts removals from the member list, the only changes that move a member.
    std::uint32_t Moves() const { return _moves; }
    /// The position of the member a loop reached last; below Count() while trusted.
    std::uint32_t Cursor() const { return _cursor; }
    void SetCursor(std::uint32_t index) { _cursor = index; }

private:
    friend class World;
    void Add(Entity e);
    void Erase(std::uint32_t id);
    // What one attach or detach of a type this filter names does to membership. Only one direction
    // is possible for each, so most need no mask test.
    void GainedIncluded(std::uint32_t id, const Mask& m);
    void LostIncluded(std::uint32_t id);
    void GainedExcluded(std::uint32_t id);
    void LostExcluded(std::uint32_t id, const Mask& m);

    World* _world = nullptr;
    Mask _include;
    Mask _exclude;
    std::vector<Entity> _dense;
    std::vector<std::uint32_t> _sparse;
    std::vector<std::uint32_t> _pending;
    int _locks = 0;
    std::uint32_t _moves = 0;
    std::uint32_t _cursor = 0;
    bool _trusted = false;
};

class World {
public:
    explicit World(const WorldSettings& settings = {});
    /// Destroys every live entity, so reset steps run (a view link destroys its scene object).
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// This world's serial number: unique for the life of the process, never 0.
    std::uint32_t Serial() const { return _serial; }
    /// The world with this serial number while it exists, else nullptr.
    static World* Find(std::uint32_t serial) {
        for (const detail::LiveWorld& l : detail::LiveWorlds)
            if (l.Serial == serial) return l.Address;
        return nullptr;
    }
    /// True while the world with this serial number exists at `w`. A new world created where a
    /// destroyed one stood has another serial, so old handles and references stay dead.
    static bool IsLive(const World* w, std::uint32_t serial) {
        for (const detail::LiveWorld& l : detail::LiveWorlds)
            if (l.Address == w && l.Serial == serial) return true;
        return false;
    }
    /// True while some world exists at `w`. It cannot tell a new world at the address of a destroyed
    /// one from the old one: keep a `WorldRef` (address and serial) where that matters.
    static bool IsLive(const World* w) {
        for (const detail::LiveWorld& l : detail::LiveWorlds)
            if (l.Address == w) return true;
        return false;
    }

    /// A new entity without components; it lives until destroyed or its last component goes.
    Entity CreateEntity();
    /// Removes every component (running reset steps) and recycles the id; no-op on a dead handle.
    /// Components that reset steps attach to the entity meanwhile go too: each type's reset step
    /// runs at most once per destroy, so the entity is always gone at the end.
    void DestroyEntity(Entity e);
    bool IsAlive(Entity e) const {
        // A dead slot's word carries DeadBit, which no handle's generation has: one compare covers
        // destroyed and recycled alike.
        return e.WorldSerial == _serial && e.Id < _gens.size() && _gens[e.Id] == e.Gen;
    }
    /// Live entities.
    std::uint32_t EntityCount() const { return _aliveCount; }

    /// Get-or-add: the stored T of a live entity, or a zero-initialised one attached now.
    /// Throws `DeadEntityError` naming T for a handle that is not alive in this world.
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
    /// Removes T from every entity that has it (a one-frame deletion), once each: a T that a reset
    /// step attaches during the sweep stays for the next one, so the sweep always ends.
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
        _masks[e.Id].ForEach([&](std::uint32_t bit) { f(*_pools[bit]); });
    }
    /// Calls f(Entity) for every live entity, in id order.
    template <class F>
    void ForEachEntity(F&& f) const {
        for (std::uint32_t id = 1; id < _entities.size(); ++id)
            if (!(_gens[id] & DeadBit)) f(HandleOf(id));
    }

    /// The shared membership of the filter that includes `inc` and excludes `exc` (type ids),
    /// created and filled on first request. Requests with the same sets share one instance.
    FilterData& GetFilterData(const TypeId* inc, std::size_t incCount, const TypeId* exc,
                              std::size_t excCount, IPool* const* pools);
    std::uint32_t FilterCount() const { return std::uint32_t(_filters.size()); }
    /// Entity ids handed out so far, live or waiting to be reused.
    std::size_t GetEntitySlotCount() const { return _entities.size(); }
    /// Makes room for `entities` entity ids in the world and in every filter made so far (their
    /// member lists, indices and deferred changes), so that neither allocates until more entities
    /// than that are alive at once. A level calls it when it is spawned: its round meets its
    /// high-water marks without allocating. Costs about 16 bytes per id per filter.
    void Reserve(std::uint32_t entities);

private:
    friend class FilterData;
    template <class, class>
    friend class Filter;
    // IsAlive for an id known to be a slot of this world (a pool holds it), without the bounds test.
    bool IsAliveSlot(Entity e) const { return e.WorldSerial == _serial && _gens[e.Id] == e.Gen; }
    // Set in the generation word of a dead slot; generations stay below it.
    static constexpr std::uint32_t DeadBit = 0x80000000u;
    struct EntityData {
        std::uint32_t Count = 0;
        bool Dying = false; // inside DestroyEntity: components attached meanwhile are removed too
    };
    // Filters that name a type, split by how they name it.
    struct Interested {
        std::vector<FilterData*> Including;
        std::vector<FilterData*> Excluding;
    };
    // A reusable list of handles for sweeps that run game code (reset steps), which may sweep again.
    class ScratchLease;

    IPool& CreatePool(TypeId type, std::unique_ptr<IPool> pool);
    template <class T>
    Pool<T>& CreatePoolOf(TypeId type);
    void OnAttached(std::uint32_t id, std::uint32_t bit);
    void OnDetached(std::uint32_t id, std::uint32_t bit);
    // After a detach: destroys the entity when that was its last component (and no destroy of it is
    // already under way further up the stack).
    void AfterDetach(Entity e) {
        if (IsAlive(e)) {
            const EntityData& data = _entities[e.Id];
            if (data.Count == 0 && !data.Dying) Kill(e.Id);
        }
    }
    void Kill(std::uint32_t id);
    Entity HandleOf(std::uint32_t id) const {
        return Entity{id, _gens[id], _serial}; // of a live slot
    }

    std::uint32_t _serial;
    std::vector<std::uint32_t> _gens; // per slot: the generation of its entity, DeadBit when none
    std::vector<EntityData> _entities;
    std::vector<Mask> _masks;
    std::vector<std::uint32_t> _freeIds;
    std::uint32_t _aliveCount = 0;
    std::vector<std::unique_ptr<IPool>> _pools;
    std::vector<IPool*> _poolsByType;
    std::vector<std::unique_ptr<FilterData>> _filters;
    std::vector<Interested> _filtersByPool;
    std::unordered_map<std::string, FilterData*> _filtersBySignature;
    std::deque<std::vector<Entity>> _scratch; // a deque: a nested sweep's new list moves no outer one
    std::uint32_t _scratchDepth = 0;
};

class World::ScratchLease {
public:
    explicit ScratchLease(World& w) : _world(w) {
        if (_world._scratch.size() <= _world._scratchDepth) _world._scratch.emplace_back();
        _list = &_world._scratch[_world._scratchDepth++];
        _list->clear();
    }
    ~ScratchLease() { --_world._scratchDepth; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    std::vector<Entity>& List() { return *_list; }

private:
    World& _world;
    std::vector<Entity>* _list;
};

template <class T>
[[gnu::always_inline]] inline Pool<T>& World::GetPool() {
    const TypeId type = TypeIdOf<T>();
    if (type < _poolsByType.size() && _poolsByType[type]) [[likely]]
        return static_cast<Pool<T>&>(*_poolsByType[type]);
    return CreatePoolOf<T>(type);
}

template <class T>
[[gnu::noinline]] Pool<T>& World::CreatePoolOf(TypeId type) {
    return static_cast<Pool<T>&>(CreatePool(type, std::make_unique<Pool<T>>()));
}

template <class T>
T& World::Get(Entity e) {
    if (!IsAlive(e)) [[unlikely]]
        detail::ThrowNotAlive(this, e, detail::TypeNameOf<T>(), "Get");
    Pool<T>& pool = GetPool<T>();
    if (pool.Has(e.Id)) return pool.At(e.Id);
    T& value = pool.Insert(e.Id, _entities.size());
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
    return pool && static_cast<const Pool<T>*>(pool)->Has(e.Id);
}

template <class T>
void World::Remove(Entity e) {
    if (!IsAlive(e)) return;
    IPool* base = TryGetPool(TypeIdOf<T>());
    if (!base) return;
    Pool<T>& pool = static_cast<Pool<T>&>(*base);
    if (!pool.Has(e.Id)) return;
    // Filters see the removal before the reset step runs, so a reset that looks at the world finds
    // the entity already without this component.
    OnDetached(e.Id, pool.Index);
    pool.Erase(e.Id);
    if constexpr (HasReset<T>) {
        AfterDetach(e);
    } else if (_entities[e.Id].Count == 0 && !_entities[e.Id].Dying) {
        // No game code ran since the test above, so the entity is still alive.
        Kill(e.Id);
    }
}

template <class T>
void World::RemoveAll() {
    IPool* base = TryGetPool(TypeIdOf<T>());
    if (!base || base->Count() == 0) return;
    Pool<T>& pool = static_cast<Pool<T>&>(*base);
    if constexpr (!HasReset<T>) {
        // No game code runs during this sweep (no reset step, and an entity left without components
        // has none to reset), so nothing can attach T again: empty the pool from the back, where
        // each removal leaves the others in place.
        while (pool.Count() > 0) {
            const Entity e = HandleOf(pool.Entities()[pool.Count() - 1]);
            OnDetached(e.Id, pool.Index);
            pool.Erase(e.Id);
            AfterDetach(e);
        }
    } else {
        ScratchLease lease(*this);
        std::vector<Entity>& holders = lease.List();
        for (std::uint32_t i = 0; i < pool.Count(); ++i)
            holders.push_back(HandleOf(pool.Entities()[i]));
        for (const Entity e : holders)
            Remove<T>(e);
    }
}

// Entity conveniences: the handle finds its world by serial number.
inline World* Entity::GetWorld() const {
    return World::Find(WorldSerial);
}
inline bool Entity::IsAlive() const {
    const World* w = GetWorld();
    return w && w->IsAlive(*this);
}
template <class T>
T& Entity::Get() const {
    World* w = GetWorld();
    if (!w) [[unlikely]]
        detail::ThrowNotAlive(nullptr, *this, detail::TypeNameOf<T>(), "Get");
    return w->Get<T>(*this);
}
template <class T>
T* Entity::TryGet() const {
    World* w = GetWorld();
    return w ? w->TryGet<T>(*this) : nullptr;
}
template <class T>
bool Entity::Has() const {
    const World* w = GetWorld();
    return w && w->Has<T>(*this);
}
template <class T>
void Entity::Remove() const {
    if (World* w = GetWorld()) w->Remove<T>(*this);
}
inline void Entity::Destroy() const {
    if (World* w = GetWorld()) w->DestroyEntity(*this);
}

} // namespace ecs
