#include "platform/ecs/World.h"

#include <algorithm>
#include <stdexcept>

namespace ecs {

namespace detail {
TypeId NextTypeId() {
    static std::atomic<TypeId> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace detail

namespace {
// Worlds are few (one per game scene host, a handful in tests); a handle asks this list whether its
// world still exists, so a handle that outlived its world reads as dead instead of dangling.
std::vector<const World*>& LiveWorlds() {
    static std::vector<const World*> worlds;
    return worlds;
}
} // namespace

// ---------------------------------------------------------------- FilterData

void FilterData::Add(Entity e) {
    if (e.Id >= _sparse.size()) _sparse.resize(std::size_t(e.Id) + 1 + (e.Id >> 1), None);
    _sparse[e.Id] = std::uint32_t(_dense.size());
    _dense.push_back(e);
}

void FilterData::Erase(std::uint32_t id) {
    const std::uint32_t index = _sparse[id];
    const std::uint32_t last = std::uint32_t(_dense.size() - 1);
    if (index != last) {
        _dense[index] = _dense[last];
        _sparse[_dense[index].Id] = index;
    }
    _dense.pop_back();
    _sparse[id] = None;
}

void FilterData::Changed(std::uint32_t id) {
    if (_locks > 0) {
        _pending.push_back(id);
        return;
    }
    const bool member = Contains(id);
    const auto& data = _world->_entities[id];
    const bool match = data.Alive && Matches(data.Components);
    if (match && !member) {
        Add(_world->HandleOf(id));
    } else if (!match && member) {
        Erase(id);
    }
}

void FilterData::Unlock() {
    assert(_locks > 0);
    if (--_locks > 0 || _pending.empty()) return;
    // Each queued id is re-evaluated against the entity's state now, so a burst of changes to one
    // entity (or its id recycled for a new entity) ends in the right membership and generation.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const std::uint32_t id = _pending[i];
        const auto& data = _world->_entities[id];
        const bool match = data.Alive && Matches(data.Components);
        const bool member = Contains(id);
        if (match && !member) {
            Add(_world->HandleOf(id));
        } else if (!match && member) {
            Erase(id);
        } else if (match) {
            _dense[_sparse[id]].Gen = data.Gen;
        }
    }
    _pending.clear();
}

// ---------------------------------------------------------------- World

World::World(const WorldSettings& settings) {
    _entities.reserve(settings.Entities + 1);
    _entities.emplace_back(); // id 0 is the null handle's
    _pools.reserve(settings.Pools);
    _filters.reserve(settings.Filters);
    LiveWorlds().push_back(this);
}

World::~World() {
    for (std::uint32_t id = 1; id < _entities.size(); ++id) {
        if (_entities[id].Alive) DestroyEntity(HandleOf(id));
    }
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

bool World::IsLive(const World* w) {
    const auto& worlds = LiveWorlds();
    return std::find(worlds.begin(), worlds.end(), w) != worlds.end();
}

Entity World::CreateEntity() {
    std::uint32_t id;
    if (!_freeIds.empty()) {
        id = _freeIds.back();
        _freeIds.pop_back();
    } else {
        id = std::uint32_t(_entities.size());
        _entities.emplace_back();
    }
    EntityData& data = _entities[id];
    data.Alive = true;
    data.Count = 0;
    ++_aliveCount;
    return HandleOf(id);
}

void World::DestroyEntity(Entity e) {
    if (!IsAlive(e)) return;
    EntityData& data = _entities[e.Id];
    if (data.Count > 0) {
        // Detaching the last component comes back here with Count == 0 and finishes the job.
        Mask components = data.Components;
        components.ForEach([&](std::uint32_t bit) {
            if (IsAlive(e) && _pools[bit]->Has(e.Id)) Detach(e.Id, *_pools[bit]);
        });
        return;
    }
    data.Alive = false;
    ++data.Gen;
    if (data.Gen == 0) data.Gen = 1; // generation 0 belongs to the null handle
    --_aliveCount;
    _freeIds.push_back(e.Id);
}

IPool& World::CreatePool(TypeId type, std::unique_ptr<IPool> pool) {
    if (_pools.size() >= Mask::Capacity) throw std::length_error("ecs::World: too many component types");
    pool->Index = std::uint32_t(_pools.size());
    pool->Type = type;
    if (type >= _poolsByType.size()) _poolsByType.resize(std::size_t(type) + 1, nullptr);
    _poolsByType[type] = pool.get();
    _filtersByPool.emplace_back();
    _pools.push_back(std::move(pool));
    return *_pools.back();
}

void World::OnAttached(std::uint32_t id, std::uint32_t bit) {
    EntityData& data = _entities[id];
    data.Components.Set(bit);
    ++data.Count;
    for (FilterData* f : _filtersByPool[bit]) f->Changed(id);
}

void World::OnDetached(std::uint32_t id, std::uint32_t bit) {
    EntityData& data = _entities[id];
    data.Components.Clear(bit);
    --data.Count;
    for (FilterData* f : _filtersByPool[bit]) f->Changed(id);
}

void World::Detach(std::uint32_t id, IPool& pool) {
    const Entity e = HandleOf(id);
    // Filters see the removal before the reset step runs, so a reset that looks at the world finds
    // the entity already without this component.
    OnDetached(id, pool.Index);
    pool.Erase(id);
    if (IsAlive(e) && _entities[id].Count == 0) DestroyEntity(e);
}

FilterData& World::GetFilterData(const TypeId* inc, std::size_t incCount, const TypeId* exc, std::size_t excCount,
                                 IPool* const* pools) {
    // Pools are created by the caller (pools[0..incCount+excCount)), so every type has a bit.
    Mask include, exclude;
    for (std::size_t i = 0; i < incCount; ++i) include.Set(pools[i]->Index);
    for (std::size_t i = 0; i < excCount; ++i) exclude.Set(pools[incCount + i]->Index);
    std::vector<TypeId> incSorted(inc, inc + incCount), excSorted(exc, exc + excCount);
    std::sort(incSorted.begin(), incSorted.end());
    std::sort(excSorted.begin(), excSorted.end());
    std::string key;
    for (TypeId t : incSorted) key += std::to_string(t) + ',';
    key += '|';
    for (TypeId t : excSorted) key += std::to_string(t) + ',';
    if (auto it = _filtersBySignature.find(key); it != _filtersBySignature.end()) return *it->second;

    auto filter = std::make_unique<FilterData>();
    filter->_world = this;
    filter->_include = include;
    filter->_exclude = exclude;
    FilterData* f = filter.get();
    _filters.push_back(std::move(filter));
    _filtersBySignature.emplace(std::move(key), f);
    for (std::size_t i = 0; i < incCount + excCount; ++i) _filtersByPool[pools[i]->Index].push_back(f);

    // Fill from the smallest included pool: only its entities can match.
    IPool* smallest = pools[0];
    for (std::size_t i = 1; i < incCount; ++i)
        if (pools[i]->Count() < smallest->Count()) smallest = pools[i];
    for (std::uint32_t i = 0; i < smallest->Count(); ++i) {
        const std::uint32_t id = smallest->Entities()[i];
        if (f->Matches(_entities[id].Components)) f->Add(HandleOf(id));
    }
    return *f;
}

} // namespace ecs
