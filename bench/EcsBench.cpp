// Costs of the entity world's hot operations, per entity or per operation.
// Run: build/release/bench/bx_bench_ecs (or any release build dir). On a shared machine compare a
// loop with its floor in one run, interleaved (--benchmark_enable_random_interleaving=true
// --benchmark_repetitions=9 --benchmark_report_aggregates_only=true).
// The *Floor benchmarks do the same work by hand, without a world or a check; what matters is each
// loop's time over its floor.

#include "platform/ecs/Systems.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

struct Position {
    float X, Y, Z;
};
struct Velocity {
    float X, Y, Z;
};
struct Frozen {};
struct Tag {};

void BM_CreateDestroyTwoComponents(benchmark::State& state) {
    ecs::World world;
    std::vector<ecs::Entity> entities(1000);
    for (auto _ : state) {
        for (auto& e : entities) {
            e = world.CreateEntity();
            world.Get<Position>(e);
            world.Get<Velocity>(e);
        }
        for (auto e : entities)
            world.DestroyEntity(e);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(entities.size()));
}
BENCHMARK(BM_CreateDestroyTwoComponents);

void BM_GetOrAddExisting(benchmark::State& state) {
    ecs::World world;
    std::vector<ecs::Entity> entities(1000);
    for (auto& e : entities) {
        e = world.CreateEntity();
        world.Get<Position>(e);
    }
    for (auto _ : state) {
        for (auto e : entities)
            benchmark::DoNotOptimize(world.Get<Position>(e).X += 1.0f);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(entities.size()));
}
BENCHMARK(BM_GetOrAddExisting);

void BM_AddRemoveTagWithFilters(benchmark::State& state) {
    ecs::World world;
    // Filters that name the tag and filters that do not: only the first kind must be touched.
    ecs::Filter<ecs::Inc<Position, Tag>> withTag;
    ecs::Filter<ecs::Inc<Position>, ecs::Exc<Tag>> withoutTag;
    ecs::Filter<ecs::Inc<Position, Velocity>> unrelated;
    withTag.Bind(world);
    withoutTag.Bind(world);
    unrelated.Bind(world);
    std::vector<ecs::Entity> entities(1000);
    for (auto& e : entities) {
        e = world.CreateEntity();
        world.Get<Position>(e);
    }
    for (auto _ : state) {
        for (auto e : entities)
            world.Get<Tag>(e);
        for (auto e : entities)
            world.Remove<Tag>(e);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(entities.size()) * 2);
}
BENCHMARK(BM_AddRemoveTagWithFilters);

// The floor for the loop above: the same membership work written by hand, no world and no checks:
// the tag's own set and the two member lists it moves an entity between, as plain sparse sets.
void BM_AddRemoveTagFloor(benchmark::State& state) {
    struct SparseSet {
        std::vector<std::uint32_t> Sparse, Dense;
        void Insert(std::uint32_t id) {
            Sparse[id] = std::uint32_t(Dense.size());
            Dense.push_back(id);
        }
        void Erase(std::uint32_t id) {
            const std::uint32_t index = Sparse[id];
            Dense[index] = Dense.back();
            Sparse[Dense[index]] = index;
            Dense.pop_back();
        }
    };
    constexpr std::uint32_t Count = 1000;
    SparseSet tag, withTag, withoutTag;
    for (SparseSet* s : {&tag, &withTag, &withoutTag}) {
        s->Sparse.assign(Count, 0);
        s->Dense.reserve(Count);
    }
    for (std::uint32_t id = 0; id < Count; ++id)
        withoutTag.Insert(id);
    for (auto _ : state) {
        for (std::uint32_t id = 0; id < Count; ++id) {
            tag.Insert(id);
            withTag.Insert(id);
            withoutTag.Erase(id);
        }
        for (std::uint32_t id = 0; id < Count; ++id) {
            tag.Erase(id);
            withTag.Erase(id);
            withoutTag.Insert(id);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(Count) * 2);
}
BENCHMARK(BM_AddRemoveTagFloor);

// What game code pays to ask a kept handle whether its entity still exists: half of them are dead,
// some with their ids recycled.
void BM_IsAliveKeptHandles(benchmark::State& state) {
    ecs::World world;
    std::vector<ecs::Entity> kept(1000);
    for (auto& e : kept) {
        e = world.CreateEntity();
        world.Get<Position>(e);
    }
    for (std::size_t i = 0; i < kept.size(); i += 2)
        kept[i].Destroy();
    for (std::size_t i = 0; i < kept.size(); i += 4)
        world.Get<Position>(world.CreateEntity());
    for (auto _ : state) {
        int alive = 0;
        for (const ecs::Entity e : kept)
            alive += e.IsAlive();
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kept.size()));
}
BENCHMARK(BM_IsAliveKeptHandles);

void BM_GetThroughKeptHandle(benchmark::State& state) {
    ecs::World world;
    std::vector<ecs::Entity> kept(1000);
    for (auto& e : kept) {
        e = world.CreateEntity();
        world.Get<Position>(e);
    }
    for (auto _ : state) {
        for (const ecs::Entity e : kept)
            benchmark::DoNotOptimize(e.Get<Position>().X += 1.0f);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kept.size()));
}
BENCHMARK(BM_GetThroughKeptHandle);

// A real game group's shape: ~45 component types, ~40 filters (or, in the ...GameCount variants, the
// 63 filters and ~60 types the stress round's world holds), three of them naming the type that
// changes. Attach and remove must touch only those three, whatever the others are.
template <int N>
struct Data {
    float V;
};
template <int N>
struct Mark {};
using Changed = Mark<0>;
using ChangedData = Data<0>;

template <int I>
using BackgroundFilter =
    ecs::Filter<ecs::Inc<Data<1 + I % 29>, Data<1 + (I * 7 + 3) % 29>>, ecs::Exc<Mark<1 + I % 14>>>;

template <int Background = 34>
struct GameShapedWorld {
    ecs::World World;
    std::vector<ecs::Entity> Entities;
    ecs::Filter<ecs::Inc<Data<1>, Changed>> WithTag;
    ecs::Filter<ecs::Inc<Data<2>>, ecs::Exc<Changed>> WithoutTag;
    ecs::Filter<ecs::Inc<Changed>> TagOnly;
    ecs::Filter<ecs::Inc<Data<1>, ChangedData>> WithData;
    ecs::Filter<ecs::Inc<Data<3>>, ecs::Exc<ChangedData>> WithoutData;
    ecs::Filter<ecs::Inc<ChangedData, Data<2>>> DataPair;

    template <int... I>
    void BindBackground(std::integer_sequence<int, I...>) {
        (BindOne<I>(), ...);
    }
    template <int I>
    void BindOne() {
        // The membership lives in the world; the field is only a view of it.
        BackgroundFilter<I> f;
        f.Bind(World);
    }

    // The k-th of a run of types, chosen at run time.
    template <int... K>
    void AttachData(ecs::Entity e, std::integer_sequence<int, K...>, int k) {
        ((k == K ? (void)World.Get<Data<4 + K>>(e) : void()), ...);
    }
    template <int... K>
    void AttachMark(ecs::Entity e, std::integer_sequence<int, K...>, int k) {
        ((k == K ? (void)World.Get<Mark<1 + K>>(e) : void()), ...);
    }

    GameShapedWorld() {
        // Every type exists before the filters, so each entity's mask spans the whole range.
        Entities.resize(1000);
        for (std::size_t i = 0; i < Entities.size(); ++i) {
            ecs::Entity& e = Entities[i];
            e = World.CreateEntity();
            World.Get<Data<1>>(e);
            World.Get<Data<2>>(e);
            World.Get<Data<3>>(e);
            if (i % 2) AttachData(e, std::make_integer_sequence<int, 7>{}, int(i % 7));
            if (i % 3 == 0) AttachMark(e, std::make_integer_sequence<int, 5>{}, int(i % 5));
        }
        WithTag.Bind(World);
        WithoutTag.Bind(World);
        TagOnly.Bind(World);
        WithData.Bind(World);
        WithoutData.Bind(World);
        DataPair.Bind(World);
        BindBackground(std::make_integer_sequence<int, Background>{});
        // Types no filter of this world names still take pool slots, as in the game.
        World.GetPool<Data<30>>();
        World.GetPool<Mark<15>>();
        if constexpr (Background > 34) {
            World.GetPool<Data<31>>();
            World.GetPool<Data<32>>();
            World.GetPool<Data<33>>();
            World.GetPool<Mark<16>>();
            World.GetPool<Mark<17>>();
            World.GetPool<Mark<18>>();
            World.GetPool<Mark<19>>();
            World.GetPool<Mark<20>>();
            World.GetPool<Mark<21>>();
            World.GetPool<Mark<22>>();
            World.GetPool<Mark<23>>();
            World.GetPool<Mark<24>>();
        }
    }
};

template <int Background>
void BM_AttachRemoveTagGameShaped(benchmark::State& state) {
    GameShapedWorld<Background> g;
    ecs::World& world = g.World;
    for (auto _ : state) {
        for (auto e : g.Entities)
            world.Get<Changed>(e);
        for (auto e : g.Entities)
            world.Remove<Changed>(e);
    }
    state.counters["filters"] = double(g.World.FilterCount());
    state.counters["types"] = double(g.World.PoolCount());
    state.SetItemsProcessed(state.iterations() * std::int64_t(g.Entities.size()) * 2);
}
BENCHMARK(BM_AttachRemoveTagGameShaped<34>)->Name("BM_AttachRemoveTagGameShaped");
BENCHMARK(BM_AttachRemoveTagGameShaped<57>)->Name("BM_AttachRemoveTagGameCount");

template <int Background>
void BM_AttachRemoveComponentGameShaped(benchmark::State& state) {
    GameShapedWorld<Background> g;
    ecs::World& world = g.World;
    for (auto _ : state) {
        for (auto e : g.Entities)
            world.Get<ChangedData>(e).V = 1.0f;
        for (auto e : g.Entities)
            world.Remove<ChangedData>(e);
    }
    state.counters["filters"] = double(g.World.FilterCount());
    state.counters["types"] = double(g.World.PoolCount());
    state.SetItemsProcessed(state.iterations() * std::int64_t(g.Entities.size()) * 2);
}
BENCHMARK(BM_AttachRemoveComponentGameShaped<34>)->Name("BM_AttachRemoveComponentGameShaped");
BENCHMARK(BM_AttachRemoveComponentGameShaped<57>)->Name("BM_AttachRemoveComponentGameCount");

void Populate(ecs::World& world, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
        const ecs::Entity e = world.CreateEntity();
        world.Get<Position>(e);
        world.Get<Velocity>(e) = {1.0f, 0.0f, 0.5f};
        if (i % 4 == 0) world.Get<Frozen>(e);
    }
}

void BM_IterateTwoComponentFilter(benchmark::State& state) {
    ecs::World world;
    Populate(world, state.range(0));
    ecs::Filter<ecs::Inc<Position, Velocity>> f;
    f.Bind(world);
    for (auto _ : state) {
        for (ecs::Entity e : f) {
            Position& p = f.Get<Position>(e);
            const Velocity& v = f.Get<Velocity>(e);
            p.X += v.X;
            p.Z += v.Z;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(f.Count()));
}
BENCHMARK(BM_IterateTwoComponentFilter)->Arg(10000)->Arg(100000);

// The same loop through Each, which reads pools that hold the members in the filter's own order in
// sequence, without a lookup per entity (Populate attaches both types in creation order).
void BM_IterateTwoComponentEach(benchmark::State& state) {
    ecs::World world;
    Populate(world, state.range(0));
    ecs::Filter<ecs::Inc<Position, Velocity>> f;
    f.Bind(world);
    for (auto _ : state) {
        f.Each([](Position& p, const Velocity& v) {
            p.X += v.X;
            p.Z += v.Z;
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(f.Count()));
}
BENCHMARK(BM_IterateTwoComponentEach)->Arg(10000)->Arg(100000);

// The floor for the loop above: the same entities as a plain array of structs, no world, no
// checks. The filter's time over this one is what the world's bookkeeping costs.
void BM_IterateTwoComponentFloor(benchmark::State& state) {
    struct Body {
        Position P;
        Velocity V;
    };
    std::vector<Body> bodies(static_cast<std::size_t>(state.range(0)));
    for (Body& b : bodies)
        b.V = {1.0f, 0.0f, 0.5f};
    benchmark::DoNotOptimize(bodies.data());
    for (auto _ : state) {
        for (Body& b : bodies) {
            b.P.X += b.V.X;
            b.P.Z += b.V.Z;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IterateTwoComponentFloor)->Arg(10000)->Arg(100000);

void BM_IterateFilterWithExclusion(benchmark::State& state) {
    ecs::World world;
    Populate(world, state.range(0));
    ecs::Filter<ecs::Inc<Position, Velocity>, ecs::Exc<Frozen>> f;
    f.Bind(world);
    for (auto _ : state) {
        for (ecs::Entity e : f) {
            Position& p = f.Get<Position>(e);
            const Velocity& v = f.Get<Velocity>(e);
            p.X += v.X;
            p.Z += v.Z;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(f.Count()));
}
BENCHMARK(BM_IterateFilterWithExclusion)->Arg(10000)->Arg(100000);

// The game's shape: 40 small systems, most gated on a filter, run over 1,000 entities.
class MoveSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_moving).Filter(_gate); }
    void Run() override {
        if (_gate.IsEmpty()) return;
        for (ecs::Entity e : _moving)
            _moving.Get<Position>(e).Y += _moving.Get<Velocity>(e).Y;
    }

private:
    ecs::Filter<ecs::Inc<Position, Velocity>, ecs::Exc<Frozen>> _moving;
    ecs::Filter<ecs::Inc<Tag>> _gate;
};
class IdleSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_none); }
    void Run() override {
        if (_none.IsEmpty()) return;
    }

private:
    ecs::Filter<ecs::Inc<Frozen, Tag>> _none;
};

void BM_FortySystemGroup(benchmark::State& state) {
    ecs::World world;
    Populate(world, 1000);
    world.Get<Tag>(world.CreateEntity());
    ecs::Systems group(world, "game");
    for (int i = 0; i < 40; ++i) {
        if (i % 4 == 0) {
            group.Add<MoveSystem>();
        } else {
            group.Add<IdleSystem>();
        }
    }
    group.Init();
    for (auto _ : state)
        group.Run();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FortySystemGroup);

} // namespace

BENCHMARK_MAIN();
