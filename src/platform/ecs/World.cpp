#include "platform/ecs/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <stdexcept>

namespace ecs {

namespace detail {
TypeId NextTypeId() {
    static std::atomic<TypeId> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
std::uint32_t NextWorldSerial() {
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

void ThrowNotAlive(const World* world, Entity e, std::string_view type, std::string_view operation) {
    std::string what = "ecs: ";
    what.append(operation).append("<").append(type).append("> on ");
    const std::string handle =
        "entity " + std::to_string(e.Id) + " (generation " + std::to_string(e.Gen) + ")";
    if (e.IsNull()) {
        what += "the null entity";
    } else if (!World::Find(e.WorldSerial)) {
        what += handle + " of a world that no longer exists";
    } else if (world && e.WorldSerial != world->Serial()) {
        what += handle + " of another world";
    } else {
        what += handle + ", which was destroyed";
    }
    throw DeadEntityError(what);
}

void ThrowMissing(Entity e, std::string_view type) {
    std::string what = "ecs: Filter::Get<";
    what.append(type).append(">: entity ").append(std::to_string(e.Id));
    what += " no longer has it (removed earlier in this loop; test Has or TryGet first)";
    throw MissingComponentError(what);
}
} // namespace detail

// ---------------------------------------------------------------- FilterData
// The membership steps run for every filter an attach or remove concerns; inlined into the world's
// attach and detach they cost about an eighth less (bx_bench_ecs, *GameShaped).

[[gnu::always_inline]] inline void FilterData::Add(Entity e) {
    // Grown to cover every entity so far, like the pools: a round's first match for a high id must
    // not allocate.
    if (e.Id >= _sparse.size())
        _sparse.resize(std::max(std::size_t(e.Id) + 1 + (e.Id >> 1), _world->GetEntitySlotCount()), None);
    _sparse[e.Id] = std::uint32_t(_dense.size());
    _dense.push_back(e);
}

[[gnu::always_inline]] inline void FilterData::Erase(std::uint32_t id) {
    ++_moves;
    const std::uint32_t index = _sparse[id];
    const std::uint32_t last = std::uint32_t(_dense.size() - 1);
    if (index != last) {
        _dense[index] = _dense[last];
        _sparse[_dense[index].Id] = index;
    }
    _dense.pop_back();
    _sparse[id] = None;
}

// Outside a loop membership always equals the match, so a change of one named type can only move
// an entity one way: in when it gains an included type or loses an excluded one, out otherwise.
// A match after the gain did not match before it (it lacked the type just gained, or had the
// excluded one just lost), so it is not a member yet: no lookup needed.
[[gnu::always_inline]] inline void FilterData::GainedIncluded(std::uint32_t id, const Mask& m) {
    if (_locks > 0) {
        _pending.push_back(id);
    } else if (Matches(m)) {
        assert(!Contains(id));
        Add(_world->HandleOf(id));
    }
}

[[gnu::always_inline]] inline void FilterData::LostIncluded(std::uint32_t id) {
    if (_locks > 0) {
        // A member may be the one that lost it (or died): from now on the loop's reads check.
        _trusted = false;
        _pending.push_back(id);
    } else if (Contains(id)) {
        Erase(id);
    }
}

[[gnu::always_inline]] inline void FilterData::GainedExcluded(std::uint32_t id) {
    // A member that gains an excluded type leaves at the end of the loop, still alive and with
    // everything it had: the loop's reads stay trusted.
    if (_locks > 0) {
        _pending.push_back(id);
    } else if (Contains(id)) {
        Erase(id);
    }
}

[[gnu::always_inline]] inline void FilterData::LostExcluded(std::uint32_t id, const Mask& m) {
    GainedIncluded(id, m);
}

void FilterData::Unlock() {
    assert(_locks > 0);
    if (--_locks > 0) return;
    _trusted = false;
    if (_pending.empty()) return;
    // Each queued id is re-evaluated against the entity's state now, so a burst of changes to one
    // entity (or its id recycled for a new entity) ends in the right membership and generation.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const std::uint32_t id = _pending[i];
        const bool match = !(_world->_gens[id] & World::DeadBit) && Matches(_world->_masks[id]);
        const bool member = Contains(id);
        if (match && !member) {
            Add(_world->HandleOf(id));
        } else if (!match && member) {
            Erase(id);
        } else if (match) {
            _dense[_sparse[id]].Gen = _world->_gens[id];
        }
    }
    _pending.clear();
}

// ---------------------------------------------------------------- World

World::World(const WorldSettings& settings) : _serial(detail::NextWorldSerial()) {
    _entities.reserve(settings.Entities + 1);
    _masks.reserve(settings.Entities + 1);
    _gens.reserve(settings.Entities + 1);
    _gens.push_back(DeadBit); // id 0 is the null handle's, never alive
    _entities.emplace_back();
    _masks.emplace_back();
    _pools.reserve(settings.Pools);
    _filters.reserve(settings.Filters);
    detail::LiveWorlds.push_back({this, _serial});
}

void World::Reserve(std::uint32_t entities) {
    const std::size_t slots = std::size_t(entities) + 1; // id 0 is the null handle's
    _entities.reserve(slots);
    _masks.reserve(slots);
    _gens.reserve(slots);
    _freeIds.reserve(slots);
    for (const auto& pool : _pools)
        if (pool) pool->Reserve(std::uint32_t(slots));
    for (const auto& filter : _filters) {
        if (filter->_sparse.size() < slots) filter->_sparse.resize(slots, FilterData::None);
        filter->_dense.reserve(entities);
        filter->_pending.reserve(entities);
    }
}

World::~World() {
    for (std::uint32_t id = 1; id < _entities.size(); ++id) {
        if (!(_gens[id] & DeadBit)) DestroyEntity(HandleOf(id));
    }
    std::erase_if(detail::LiveWorlds, [this](const detail::LiveWorld& l) { return l.Serial == _serial; });
}

Entity World::CreateEntity() {
    std::uint32_t id;
    if (!_freeIds.empty()) {
        id = _freeIds.back();
        _freeIds.pop_back();
    } else {
        id = std::uint32_t(_entities.size());
        _gens.push_back(DeadBit | 1);
        _entities.emplace_back();
        _masks.emplace_back();
    }
    // A dead slot has no components: every way in (Get, filters) refuses a dead handle.
    assert(_entities[id].Count == 0 && _masks[id].IsEmpty());
    _gens[id] &= ~DeadBit;
    ++_aliveCount;
    return HandleOf(id);
}

void World::DestroyEntity(Entity e) {
    if (!IsAlive(e) || _entities[e.Id].Dying) return; // a destroy further up the stack finishes it
    _entities[e.Id].Dying = true;
    // A reset step that throws leaves the entity alive with what is left; a later destroy finishes.
    struct DyingFlag {
        World& W;
        std::uint32_t Id;
        ~DyingFlag() { W._entities[Id].Dying = false; }
    } flag{*this, e.Id};
    // The mask is read afresh each round, so components a reset step attaches meanwhile go too;
    // a type attached again after its reset step ran is dropped without a second one, which bounds
    // the rounds however the reset steps behave.
    Mask resetDone;
    while (_entities[e.Id].Count > 0) {
        const std::uint32_t bit = _masks[e.Id].First();
        IPool& pool = *_pools[bit];
        OnDetached(e.Id, bit);
        if (resetDone.Test(bit)) {
            pool.Discard(e.Id);
        } else {
            resetDone.Set(bit);
            pool.Erase(e.Id);
        }
    }
    Kill(e.Id);
}

void World::Kill(std::uint32_t id) {
    _entities[id].Dying = false;
    std::uint32_t gen = (_gens[id] + 1) & ~DeadBit;
    if (gen == 0) gen = 1; // generation 0 belongs to the null handle
    _gens[id] = gen | DeadBit;
    --_aliveCount;
    _freeIds.push_back(id);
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
    Mask& mask = _masks[id];
    mask.Set(bit);
    ++_entities[id].Count;
    const Interested& interested = _filtersByPool[bit];
    for (FilterData* f : interested.Including)
        f->GainedIncluded(id, mask);
    for (FilterData* f : interested.Excluding)
        f->GainedExcluded(id);
}

void World::OnDetached(std::uint32_t id, std::uint32_t bit) {
    Mask& mask = _masks[id];
    mask.Clear(bit);
    --_entities[id].Count;
    const Interested& interested = _filtersByPool[bit];
    for (FilterData* f : interested.Including)
        f->LostIncluded(id);
    for (FilterData* f : interested.Excluding)
        f->LostExcluded(id, mask);
}

FilterData& World::GetFilterData(const TypeId* inc, std::size_t incCount, const TypeId* exc,
                                 std::size_t excCount, IPool* const* pools) {
    // Pools are created by the caller (pools[0..incCount+excCount)), so every type has a bit.
    Mask include, exclude;
    for (std::size_t i = 0; i < incCount; ++i)
        include.Set(pools[i]->Index);
    for (std::size_t i = 0; i < excCount; ++i)
        exclude.Set(pools[incCount + i]->Index);
    std::vector<TypeId> incSorted(inc, inc + incCount), excSorted(exc, exc + excCount);
    std::sort(incSorted.begin(), incSorted.end());
    std::sort(excSorted.begin(), excSorted.end());
    std::string key;
    for (TypeId t : incSorted)
        key += std::to_string(t) + ',';
    key += '|';
    for (TypeId t : excSorted)
        key += std::to_string(t) + ',';
    if (auto it = _filtersBySignature.find(key); it != _filtersBySignature.end()) return *it->second;

    auto filter = std::make_unique<FilterData>();
    filter->_world = this;
    filter->_include = include;
    filter->_exclude = exclude;
    FilterData* f = filter.get();
    _filters.push_back(std::move(filter));
    _filtersBySignature.emplace(std::move(key), f);
    // A type named twice (included and excluded) would be listed twice; such a filter matches
    // nothing, and both lists keep it that way.
    include.ForEach([&](std::uint32_t bit) { _filtersByPool[bit].Including.push_back(f); });
    exclude.ForEach([&](std::uint32_t bit) { _filtersByPool[bit].Excluding.push_back(f); });

    // Fill from the smallest included pool: only its entities can match.
    IPool* smallest = pools[0];
    for (std::size_t i = 1; i < incCount; ++i)
        if (pools[i]->Count() < smallest->Count()) smallest = pools[i];
    for (std::uint32_t i = 0; i < smallest->Count(); ++i) {
        const std::uint32_t id = smallest->Entities()[i];
        if (f->Matches(_masks[id])) f->Add(HandleOf(id));
    }
    return *f;
}

} // namespace ecs
