#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Position {
    float X, Y;
};
struct Health {
    int Value;
};
struct Marker {};

// Counts reset steps and records what the world looked like when the step ran.
struct Linked {
    int Id;
    static inline std::vector<int> Resets;
    void Reset() { Resets.push_back(Id); }
};

TEST(WorldTests, NullHandleIsNeverAlive) {
    ecs::World world;
    const ecs::Entity null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(null.IsAlive());
    EXPECT_FALSE(null.Has<Position>());
    EXPECT_EQ(null.TryGet<Position>(), nullptr);
    null.Destroy(); // harmless
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST(WorldTests, GetIsGetOrAddWithZeroedValue) {
    ecs::World world;
    const ecs::Entity e = world.CreateEntity();
    Position& p = e.Get<Position>();
    EXPECT_EQ(p.X, 0.0f);
    EXPECT_EQ(p.Y, 0.0f);
    p.X = 3.0f;
    EXPECT_EQ(&e.Get<Position>(), &p) << "a second Get returns the stored component";
    EXPECT_EQ(e.Get<Position>().X, 3.0f);
    EXPECT_EQ(world.ComponentCount(e), 1u);
}

TEST(WorldTests, ZeroInitialisesRecycledStorage) {
    ecs::World world;
    const ecs::Entity a = world.CreateEntity();
    a.Get<Health>().Value = 7;
    a.Get<Position>();
    a.Remove<Health>();
    a.Get<Health>();
    EXPECT_EQ(a.Get<Health>().Value, 0);
}

TEST(WorldTests, TagsMatchWithoutStorage) {
    ecs::World world;
    const ecs::Entity e = world.CreateEntity();
    e.Get<Marker>();
    EXPECT_TRUE(e.Has<Marker>());
    ecs::Filter<ecs::Inc<Marker>> f;
    f.Bind(world);
    EXPECT_EQ(f.Count(), 1u);
    e.Remove<Marker>();
    EXPECT_FALSE(e.IsAlive()) << "the tag was the last component";
    EXPECT_TRUE(f.IsEmpty());
}

TEST(WorldTests, RemovingLastComponentDestroysEntityAndRecyclesIdWithNewGeneration) {
    ecs::World world;
    const ecs::Entity e = world.CreateEntity();
    e.Get<Position>();
    e.Get<Health>();
    e.Remove<Position>();
    EXPECT_TRUE(e.IsAlive());
    e.Remove<Health>();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(world.EntityCount(), 0u);

    const ecs::Entity again = world.CreateEntity();
    EXPECT_EQ(again.Id, e.Id);
    EXPECT_NE(again.Gen, e.Gen);
    again.Get<Health>().Value = 5;
    EXPECT_FALSE(e.Has<Health>()) << "a stale handle never reaches the recycled entity";
    EXPECT_EQ(e.TryGet<Health>(), nullptr);
    e.Destroy();
    EXPECT_TRUE(again.IsAlive());
}

TEST(WorldTests, ResetStepRunsOnRemoveOnDestroyAndWithTheWorld) {
    Linked::Resets.clear();
    {
        ecs::World world;
        const ecs::Entity a = world.CreateEntity();
        a.Get<Linked>().Id = 1;
        a.Get<Position>();
        a.Remove<Linked>();
        EXPECT_EQ(Linked::Resets, (std::vector<int>{1}));

        const ecs::Entity b = world.CreateEntity();
        b.Get<Linked>().Id = 2;
        b.Destroy();
        EXPECT_EQ(Linked::Resets, (std::vector<int>{1, 2}));

        const ecs::Entity c = world.CreateEntity();
        c.Get<Linked>().Id = 3;
    }
    EXPECT_EQ(Linked::Resets, (std::vector<int>{1, 2, 3})) << "destroying the world destroys its entities";
}

TEST(WorldTests, HandlesOfADestroyedWorldReadAsDead) {
    ecs::Entity e;
    {
        ecs::World world;
        e = world.CreateEntity();
        e.Get<Position>();
        EXPECT_TRUE(e.IsAlive());
    }
    EXPECT_FALSE(e.IsAlive());
    EXPECT_FALSE(e.Has<Position>());
}

TEST(WorldTests, RemoveAllDropsTheTypeFromEveryEntity) {
    ecs::World world;
    std::vector<ecs::Entity> kept;
    for (int i = 0; i < 10; ++i) {
        const ecs::Entity e = world.CreateEntity();
        e.Get<Marker>();
        if (i % 2 == 0) {
            e.Get<Position>();
            kept.push_back(e);
        }
    }
    world.RemoveAll<Marker>();
    EXPECT_EQ(world.EntityCount(), kept.size()) << "entities left without components are destroyed";
    for (auto e : kept) EXPECT_FALSE(e.Has<Marker>());
    world.RemoveAll<Health>(); // a type no entity ever had
}

} // namespace
