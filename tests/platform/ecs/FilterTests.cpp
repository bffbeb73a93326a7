#include "platform/ecs/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

struct A {
    int V;
};
struct B {
    int V;
};
struct C {};
struct D {};

template <class F>
std::set<std::uint32_t> Ids(const F& f) {
    std::set<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < f.Count(); ++i)
        ids.insert(f.GetEntity(i).Id);
    return ids;
}

TEST(FilterTests, MembershipFollowsIncludesAndExcludes) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A, B>, ecs::Exc<C, D>> f;
    f.Bind(world);
    const ecs::Entity e = world.CreateEntity();

    struct Step {
        const char* What;
        void (*Apply)(ecs::Entity);
        bool Member;
    };
    const Step steps[] = {
        {"only A", [](ecs::Entity x) { x.Get<A>(); }, false},
        {"A and B", [](ecs::Entity x) { x.Get<B>(); }, true},
        {"excluded C added", [](ecs::Entity x) { x.Get<C>(); }, false},
        {"second exclusion D", [](ecs::Entity x) { x.Get<D>(); }, false},
        {"C removed, D still there", [](ecs::Entity x) { x.Remove<C>(); }, false},
        {"D removed", [](ecs::Entity x) { x.Remove<D>(); }, true},
        {"B removed", [](ecs::Entity x) { x.Remove<B>(); }, false},
    };
    for (const Step& s : steps) {
        s.Apply(e);
        EXPECT_EQ(f.Count() == 1, s.Member) << s.What;
    }
}

TEST(FilterTests, SameSignatureSharesOneFilterAndFillsFromExistingEntities) {
    ecs::World world;
    for (int i = 0; i < 5; ++i) {
        const ecs::Entity e = world.CreateEntity();
        e.Get<A>().V = i;
        if (i < 3) e.Get<B>();
    }
    ecs::Filter<ecs::Inc<A, B>> f1;
    ecs::Filter<ecs::Inc<B, A>> f2;
    f1.Bind(world);
    f2.Bind(world);
    EXPECT_EQ(f1.Count(), 3u);
    EXPECT_EQ(world.FilterCount(), 1u) << "include order does not make a new filter";
    ecs::Filter<ecs::Inc<A>, ecs::Exc<B>> f3;
    f3.Bind(world);
    EXPECT_EQ(f3.Count(), 2u);
    EXPECT_EQ(world.FilterCount(), 2u);
}

TEST(FilterTests, ChangesDuringIterationWaitForTheEndOfTheLoop) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A>> f;
    f.Bind(world);
    std::vector<ecs::Entity> initial;
    for (int i = 0; i < 4; ++i) {
        initial.push_back(world.CreateEntity());
        initial.back().Get<A>();
    }

    int visited = 0;
    for (ecs::Entity e : f) {
        ++visited;
        // Adding a new member and removing a not-yet-visited one must not change this loop.
        const ecs::Entity extra = world.CreateEntity();
        extra.Get<A>();
        if (e == initial[0]) initial[3].Remove<A>();
        EXPECT_EQ(f.Count(), 4u);
    }
    EXPECT_EQ(visited, 4) << "the loop visits exactly the entities present when it started";
    EXPECT_EQ(f.Count(), 4u + 4u - 1u);
    EXPECT_FALSE(initial[3].IsAlive());
}

TEST(FilterTests, NestedIterationAppliesChangesWhenTheOuterLoopEnds) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A>> outer;
    ecs::Filter<ecs::Inc<A>> inner;
    outer.Bind(world);
    inner.Bind(world);
    for (int i = 0; i < 3; ++i)
        world.CreateEntity().Get<A>();
    int pairs = 0;
    for (ecs::Entity a : outer) {
        for (ecs::Entity b : inner) {
            ++pairs;
            if (a == b) b.Destroy();
        }
        EXPECT_EQ(outer.Count(), 3u) << "still locked by the outer loop";
    }
    EXPECT_EQ(pairs, 9);
    EXPECT_TRUE(outer.IsEmpty());
}

TEST(FilterTests, BreakingOutOfALoopStillAppliesDeferredChanges) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A>> f;
    f.Bind(world);
    for (int i = 0; i < 3; ++i)
        world.CreateEntity().Get<A>();
    for (ecs::Entity e : f) {
        e.Destroy();
        break;
    }
    EXPECT_EQ(f.Count(), 2u);
}

TEST(FilterTests, RecycledIdDuringIterationKeepsTheNewGeneration) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A>> f;
    f.Bind(world);
    const ecs::Entity old = world.CreateEntity();
    old.Get<A>();
    ecs::Entity fresh;
    for (ecs::Entity e : f) {
        e.Destroy();
        fresh = world.CreateEntity(); // takes the freed id
        fresh.Get<A>();
    }
    ASSERT_EQ(fresh.Id, old.Id);
    ASSERT_EQ(f.Count(), 1u);
    EXPECT_EQ(f.GetEntity(0), fresh);
    EXPECT_TRUE(f.GetEntity(0).IsAlive());
}

// A loop still visits a member destroyed (or stripped) earlier in the same loop: the handle reads as
// not alive, and its components are refused with a clear error instead of read out of bounds, even
// once its id belongs to a new entity.
TEST(FilterTests, AMemberDestroyedEarlierInTheLoopReadsAsDeadAndItsComponentsAreRefused) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A, B>> f;
    f.Bind(world);
    std::vector<ecs::Entity> members;
    for (int i = 0; i < 4; ++i) {
        members.push_back(world.CreateEntity());
        members.back().Get<A>().V = i;
        members.back().Get<B>();
    }
    ecs::Entity recycled;
    int visited = 0, dead = 0, stripped = 0;
    for (ecs::Entity e : f) {
        ++visited;
        if (visited == 1) {
            // Later members: one destroyed, one destroyed with its id taken by a new member, one
            // that only loses an included type.
            for (const ecs::Entity other : members) {
                if (other == e) continue;
                if (dead == 0) {
                    other.Destroy();
                } else if (dead == 1) {
                    other.Destroy();
                    recycled = world.CreateEntity();
                    recycled.Get<A>().V = 100;
                    recycled.Get<B>();
                } else {
                    other.Remove<A>();
                }
                ++dead;
            }
            dead = 0;
            continue;
        }
        if (!e.IsAlive()) {
            ++dead;
            EXPECT_EQ(e.TryGet<A>(), nullptr);
            EXPECT_THROW(f.Get<A>(e), ecs::DeadEntityError);
            EXPECT_THROW(e.Get<A>(), ecs::DeadEntityError);
            continue;
        }
        EXPECT_THROW(f.Get<A>(e), ecs::MissingComponentError);
        EXPECT_EQ(f.Get<B>(e).V, 0) << "what it still has reads normally";
        ++stripped;
    }
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(dead, 2);
    EXPECT_EQ(stripped, 1);
    ASSERT_EQ(f.Count(), 2u) << "the first member and the new one";
    EXPECT_EQ(f.Get<A>(recycled).V, 100) << "the new entity's data was never touched";
}

// Inside a loop nothing has disturbed, reads of the member the loop reached take a short path; any
// other handle still gets the full checks: a stale handle whose id the member now has, a handle of
// another world, an entity without the type, another member.
TEST(FilterTests, AnUndisturbedLoopStillRefusesEveryHandleButItsMembers) {
    ecs::World world, other;
    ecs::Filter<ecs::Inc<A, B>> f;
    f.Bind(world);
    const ecs::Entity stale = world.CreateEntity();
    stale.Get<A>();
    stale.Destroy();
    const ecs::Entity member = world.CreateEntity();
    ASSERT_EQ(member.Id, stale.Id);
    member.Get<A>().V = 1;
    member.Get<B>().V = 2;
    const ecs::Entity second = world.CreateEntity();
    second.Get<A>().V = 3;
    second.Get<B>().V = 4;
    const ecs::Entity outsider = world.CreateEntity();
    outsider.Get<B>();
    ecs::Entity foreign = other.CreateEntity();
    foreign.Get<A>();
    foreign = {member.Id, member.Gen, foreign.WorldSerial};
    int visited = 0;
    for (ecs::Entity e : f) {
        ++visited;
        EXPECT_THROW(f.Get<A>(stale), ecs::DeadEntityError);
        EXPECT_THROW(f.Get<A>(foreign), ecs::DeadEntityError);
        EXPECT_THROW(f.Get<A>(outsider), ecs::MissingComponentError);
        const ecs::Entity next = e == member ? second : member;
        EXPECT_EQ(f.Get<A>(next).V, next == member ? 1 : 3);
        EXPECT_EQ(f.Get<B>(e).V, e == member ? 2 : 4);
    }
    EXPECT_EQ(visited, 2);
}

// Each hands over the components of the entity they belong to whatever order the pools hold them
// in, also after removals reorder a pool between loops, and skips members destroyed or stripped
// earlier in the same loop.
TEST(FilterTests, EachPairsEveryMemberWithItsOwnComponentsAndSkipsTheFallen) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A, B>, ecs::Exc<D>> f;
    f.Bind(world);
    std::vector<ecs::Entity> es;
    for (int i = 0; i < 8; ++i) {
        es.push_back(world.CreateEntity());
        es.back().Get<A>().V = i;
    }
    // B in reverse order for the second half: the pools disagree past the first four members.
    for (int i = 0; i < 4; ++i)
        es[i].Get<B>().V = i;
    for (int i = 7; i >= 4; --i)
        es[i].Get<B>().V = i;
    auto pairs = [&] {
        int count = 0;
        f.Each([&](ecs::Entity e, A& a, B& b) {
            EXPECT_EQ(a.V, b.V);
            EXPECT_EQ(&a, e.TryGet<A>());
            EXPECT_EQ(&b, e.TryGet<B>());
            ++count;
        });
        return count;
    };
    EXPECT_EQ(pairs(), 8);
    // Reorders both pools (the last values move into the gaps) and the member list.
    es[1].Remove<A>();
    es[1].Get<A>().V = 1;
    es[6].Remove<B>();
    es[6].Get<B>().V = 6;
    es[2].Get<D>();
    EXPECT_EQ(pairs(), 7);
    es[2].Remove<D>();
    ecs::Filter<ecs::Inc<C, A>> tagged;
    tagged.Bind(world);
    es[4].Get<C>();
    int sum = 0;
    tagged.Each([&](C&, A& a) { sum += a.V; });
    EXPECT_EQ(sum, 4) << "a tag takes part without storage";

    // During a loop over pools in step with the member list: the first member destroys one later
    // member, strips another, recycles the id of a third for a new entity with both types, and
    // removes B of a non-member, which moves the pool's last value.
    ecs::World stepWorld;
    ecs::Filter<ecs::Inc<A, B>, ecs::Exc<D>> g;
    g.Bind(stepWorld);
    for (int i = 0; i < 8; ++i) {
        const ecs::Entity e = stepWorld.CreateEntity();
        e.Get<A>().V = i;
        e.Get<B>().V = i;
    }
    const ecs::Entity nonMember = stepWorld.CreateEntity();
    nonMember.Get<B>().V = -1;
    nonMember.Get<D>();
    std::vector<ecs::Entity> seen;
    ecs::Entity fresh;
    g.Each([&](ecs::Entity e, A& a, B& b) {
        EXPECT_EQ(a.V, b.V);
        EXPECT_EQ(&a, e.TryGet<A>());
        if (seen.empty()) {
            g.GetEntity(3).Destroy();
            g.GetEntity(5).Remove<A>();
            g.GetEntity(7).Destroy();
            fresh = stepWorld.CreateEntity();
            fresh.Get<A>().V = 50;
            fresh.Get<B>().V = 50;
            nonMember.Remove<B>();
        }
        seen.push_back(e);
    });
    EXPECT_EQ(seen.size(), 5u) << "eight members, three of them fallen before the loop reached them";
    // A field bound again, from a world whose pools are in step to one whose are not.
    ecs::World inStep, outOfStep;
    for (ecs::World* w : {&inStep, &outOfStep}) {
        std::vector<ecs::Entity> made;
        for (int i = 0; i < 8; ++i) {
            made.push_back(w->CreateEntity());
            made.back().Get<A>().V = i;
        }
        for (int i = 0; i < 8; ++i)
            made[w == &inStep ? i : 7 - i].Get<B>().V = w == &inStep ? i : 7 - i;
    }
    ecs::Filter<ecs::Inc<A, B>> rebound;
    for (ecs::World* w : {&inStep, &outOfStep}) {
        rebound.Bind(*w);
        int count = 0;
        rebound.Each([&](A& a, B& b) {
            EXPECT_EQ(a.V, b.V);
            ++count;
        });
        EXPECT_EQ(count, 8);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), fresh), 0) << "the new entity joins after the loop";
    EXPECT_EQ(g.Count(), 6u);
}

TEST(FilterTests, GetReadsIncludedComponents) {
    ecs::World world;
    ecs::Filter<ecs::Inc<A, B>> f;
    f.Bind(world);
    for (int i = 0; i < 3; ++i) {
        const ecs::Entity e = world.CreateEntity();
        e.Get<A>().V = i;
        e.Get<B>().V = 10 * i;
    }
    int sum = 0;
    for (ecs::Entity e : f)
        sum += f.Get<A>(e).V + f.Get<B>(e).V;
    EXPECT_EQ(sum, 33);
}

} // namespace
