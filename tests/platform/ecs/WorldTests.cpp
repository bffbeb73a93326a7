/*
 * Checks the life cycle of entities and components in a world: Get adds or returns a component,
 * removing the last one destroys the entity, and its id comes back with a new generation. Handles
 * are small values that may outlive their entity or even their world, so many tests keep a stale
 * one and try it against whatever took its place. Others cover reset steps, the hooks run when a
 * component goes away, including ones that attach components or start sweeps while a removal is
 * under way. Filters, pools and entity counts serve as independent witnesses of the result.
 */
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/ecs/WorldRef.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

struct Position {
    float X, Y;
};
struct Health {
    int Value;
};
// Has no data, so it takes part in matching only as a tag.
struct Marker {};

// Counts reset steps and records what the world looked like when the step ran.
struct Linked {
    int Id;
    // Static, because the component itself is gone by the time a test looks at the result. A test
    // that uses it clears it first.
    static inline std::vector<int> Resets;
    void Reset() { Resets.push_back(Id); }
};

TEST(WorldTests, NullHandleIsNeverAlive) {
    ecs::World world;
    // The handle's constness does not protect the world: the component calls are const on the
    // handle and change the world behind it.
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
    // The address is compared, not just the value, so a copy or a replaced component would fail
    // here.
    EXPECT_EQ(&e.Get<Position>(), &p) << "a second Get returns the stored component";
    EXPECT_EQ(e.Get<Position>().X, 3.0f);
    EXPECT_EQ(world.ComponentCount(e), 1u);
}

TEST(WorldTests, ZeroInitialisesRecycledStorage) {
    ecs::World world;
    const ecs::Entity a = world.CreateEntity();
    a.Get<Health>().Value = 7;
    // Holds the entity alive while Health is removed. Without it that removal would destroy the
    // entity, and the next Get would throw.
    a.Get<Position>();
    a.Remove<Health>();
    a.Get<Health>();
    // The first Health held 7. Reading 0 shows that a component attached again is cleared and does
    // not show what its storage held before.
    EXPECT_EQ(a.Get<Health>().Value, 0);
}

TEST(WorldTests, TagsMatchWithoutStorage) {
    ecs::World world;
    const ecs::Entity e = world.CreateEntity();
    e.Get<Marker>();
    EXPECT_TRUE(e.Has<Marker>());
    ecs::Filter<ecs::Inc<Marker>> f;
    // Bound after the tag was attached, so binding has to pick up entities that already match. The
    // later removal then has to reach the bound filter by itself.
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
    // The generation is what separates the two handles, since the id is the same. Each access
    // compares it, so the old handle reads as dead while the new one works.
    EXPECT_NE(again.Gen, e.Gen);
    again.Get<Health>().Value = 5;
    EXPECT_FALSE(e.Has<Health>()) << "a stale handle never reaches the recycled entity";
    EXPECT_EQ(e.TryGet<Health>(), nullptr);
    // Destroying through the stale handle must do nothing; acting on the id alone would kill the
    // new entity.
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
        // Position keeps this entity alive after the removal. When the world ends it no longer has
        // a Linked, so 1 is not recorded a second time.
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
    // Declared outside the block so that it outlives the world it points into.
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

// Get through a handle that is not alive throws a clear error naming the type, and touches nothing:
// the recycled entity keeps its data and a freed slot hands no component to its next entity.
TEST(WorldTests, GetOnAHandleThatIsNotAliveThrowsAndTouchesNothing) {
    struct Case {
        const char* What;
        // Builds the bad handle, using the world under test where the case needs it. It may leave
        // a live entity behind, as the recycled case does.
        std::function<ecs::Entity(ecs::World&)> Make;
        const char* Says;
    };
    const Case cases[] = {
        {"null", [](ecs::World&) { return ecs::Entity{}; }, "the null entity"},
        {"destroyed",
         [](ecs::World& w) {
             const ecs::Entity e = w.CreateEntity();
             e.Get<Health>();
             e.Destroy();
             return e;
         },
         "which was destroyed"},
        {"recycled",
         [](ecs::World& w) {
             const ecs::Entity e = w.CreateEntity();
             e.Get<Health>();
             e.Destroy();
             const ecs::Entity fresh = w.CreateEntity();
             EXPECT_EQ(fresh.Id, e.Id);
             fresh.Get<Health>().Value = 42;
             return e;
         },
         "which was destroyed"},
        {"of another world",
         [](ecs::World&) {
             // Static, so this world is still alive when the handle is tried. With a local one the
             // handle would read as destroyed instead of foreign.
             static ecs::World other;
             const ecs::Entity e = other.CreateEntity();
             e.Get<Marker>();
             return e;
         },
         "of another world"},
    };
    for (const Case& c : cases) {
        ecs::World world;
        const ecs::Entity stale = c.Make(world);
        // Counted after Make, so an entity it left alive belongs to the baseline and only the
        // failed Get could change the number.
        const std::uint32_t entities = world.EntityCount();
        // A handle of another, living world is alive there: only this world refuses it.
        const bool foreign = std::string(c.What) == "of another world";
        // Pass 0 calls Get on the handle and pass 1 calls it on the world. A foreign handle skips
        // pass 0, because there its own world would rightly serve the call.
        for (int via = foreign ? 1 : 0; via < 2; ++via) {
            try {
                if (via == 0) {
                    stale.Get<Position>();
                } else {
                    world.Get<Position>(stale);
                }
                ADD_FAILURE() << c.What << ": no error";
            } catch (const ecs::DeadEntityError& error) {
                const std::string what = error.what();
                EXPECT_NE(what.find("Position"), std::string::npos) << what;
                EXPECT_NE(what.find(c.Says), std::string::npos) << what;
            }
        }
        EXPECT_EQ(world.EntityCount(), entities) << c.What;
        const ecs::IPool* pool = world.TryGetPool(ecs::TypeIdOf<Position>());
        // Either outcome is accepted: no pool was ever made for the type, or one exists and holds
        // nothing.
        EXPECT_TRUE(!pool || pool->Count() == 0) << c.What;
        world.ForEachEntity([&](ecs::Entity e) {
            EXPECT_FALSE(e.Has<Position>()) << c.What;
            if (Health* h = e.TryGet<Health>()) {
                // Only the recycled case leaves an entity with Health, and its 42 must survive the
                // refused calls.
                EXPECT_EQ(h->Value, 42) << c.What;
            }
        });
        // The next entity on a freed slot starts empty.
        const ecs::Entity next = world.CreateEntity();
        EXPECT_EQ(world.ComponentCount(next), 0u) << c.What;
        ecs::Filter<ecs::Inc<Position>> positions;
        positions.Bind(world);
        EXPECT_TRUE(positions.IsEmpty()) << c.What;
    }
}

TEST(WorldTests, AWorldAtTheAddressOfADestroyedOneDoesNotReviveItsHandles) {
    // Raw storage lets the test build two worlds at exactly the same address. Their destructors
    // have to be called by hand, as the array's end of life does not run them.
    alignas(ecs::World) unsigned char storage[sizeof(ecs::World)];
    auto* first = new (storage) ecs::World;
    const ecs::Entity old = first->CreateEntity();
    old.Get<Health>().Value = 1;
    const ecs::WorldRef oldRef(first);
    // Read before the destructor runs, because the first world cannot be asked afterwards.
    const std::uint32_t oldSerial = first->Serial();
    first->~World();

    auto* second = new (storage) ecs::World;
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    const ecs::Entity fresh = second->CreateEntity();
    fresh.Get<Health>().Value = 2;
    ASSERT_EQ(fresh.Id, old.Id);
    // With address, id and generation all equal, the world's serial remains as the difference.
    // These checks make sure the test really sets up that collision.
    ASSERT_EQ(fresh.Gen, old.Gen) << "only the world tells the two apart";

    EXPECT_NE(second->Serial(), oldSerial);
    EXPECT_EQ(oldRef.TryGet(), nullptr);
    EXPECT_EQ(ecs::WorldRef(second).TryGet(), second);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_FALSE(second->IsAlive(old));
    EXPECT_FALSE(old.Has<Health>());
    EXPECT_EQ(old.TryGet<Health>(), nullptr);
    EXPECT_THROW(old.Get<Health>(), ecs::DeadEntityError);
    // Remove and Destroy through a dead handle are silent, unlike Get, which throws. The checks on
    // the fresh entity below show that neither call touched it.
    old.Remove<Health>();
    old.Destroy();
    EXPECT_NE(old, fresh);
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_EQ(fresh.Get<Health>().Value, 2);
    second->~World();
}

// A reset step that attaches to its dying entity, its own type or another, cannot keep it alive or
// make a destroy or a one-frame sweep run forever.
struct Phoenix {
    ecs::Entity Self;
    static inline int Resets = 0;
    void Reset() {
        ++Resets;
        // The new component gets the same Self, so its own removal would attach yet another. Only
        // the caller's limits on the loop bring this to an end.
        if (Self.IsAlive()) Self.Get<Phoenix>().Self = Self;
    }
};
struct Haunt {
    ecs::Entity Self;
    void Reset() {
        if (Self.IsAlive()) Self.Get<Position>();
    }
};

// Its reset step sweeps another type: one-frame sweeps nested in reset steps.
struct Nest {
    ecs::Entity Self;
    void Reset() {
        // A default handle has no world, hence the check before the sweep.
        if (ecs::World* w = Self.GetWorld()) w->RemoveAll<Phoenix>();
    }
};

TEST(WorldTests, ResetStepsThatAttachAgainCannotKeepAnEntityAliveOrASweepRunning) {
    ecs::World world;
    ecs::Filter<ecs::Inc<Position>> positions;
    positions.Bind(world);

    Phoenix::Resets = 0;
    const ecs::Entity a = world.CreateEntity();
    a.Get<Phoenix>().Self = a;
    a.Get<Haunt>().Self = a;
    a.Get<Position>();
    a.Destroy();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_EQ(world.EntityCount(), 0u);
    // One reset, although it tried to attach a fresh Phoenix: what is attached during a destroy is
    // dropped without another round of reset steps.
    EXPECT_EQ(Phoenix::Resets, 1) << "each type's reset step runs once per destroy";
    EXPECT_TRUE(positions.IsEmpty()) << "a component attached during the destroy went with it";
    EXPECT_EQ(world.GetPool<Phoenix>().Count(), 0u);

    Phoenix::Resets = 0;
    std::vector<ecs::Entity> holders;
    for (int i = 0; i < 3; ++i) {
        holders.push_back(world.CreateEntity());
        holders.back().Get<Phoenix>().Self = holders.back();
    }
    // Each holder's reset step attaches a new Phoenix while the sweep runs. The sweep handles only
    // the holders it began with, so it stops after three, and the entities live on with their new
    // component.
    world.RemoveAll<Phoenix>();
    EXPECT_EQ(Phoenix::Resets, 3) << "the sweep removes each holder once";
    for (const ecs::Entity e : holders)
        EXPECT_TRUE(e.Has<Phoenix>()) << "attached again: kept for the next";

    // Each Nest removal sweeps Phoenix inside the Nest sweep: nested sweeps keep their own lists.
    for (int i = 0; i < 3; ++i) {
        const ecs::Entity e = world.CreateEntity();
        e.Get<Nest>().Self = e;
        // Keeps the entity alive once its Nest is removed.
        e.Get<Position>();
    }
    Phoenix::Resets = 0;
    world.RemoveAll<Nest>();
    EXPECT_EQ(world.GetPool<Nest>().Count(), 0u);
    // Three Nest removals each start a sweep over the three Phoenix holders from above. Each sweep
    // finds all three, since they attached again after the one before: 3 x 3 = 9.
    EXPECT_EQ(Phoenix::Resets, 3 + 3 + 3) << "every nested sweep removed each Phoenix once";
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
    // Of i = 0 to 9 the even five also have Position and stay; the odd five had only the tag and
    // go with it.
    EXPECT_EQ(world.EntityCount(), kept.size()) << "entities left without components are destroyed";
    for (auto e : kept)
        EXPECT_FALSE(e.Has<Marker>());
    world.RemoveAll<Health>(); // a type no entity ever had
}

} // namespace
