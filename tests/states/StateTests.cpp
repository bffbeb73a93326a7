/*
 * Runs a small group of systems to check how one game state replaces another. StateFactory creates
 * an entity that carries StateEnter; the cleanup then destroys the states left from earlier runs,
 * the handler reacts to the entry, and the group removes StateEnter at the end of the run. An
 * entry made between runs is handled in the next run, and one made by an early system in that same
 * run.
 */
#include "platform/ecs/Systems.h"
#include "states/StateCleanupSystem.h"
#include "states/StateFactory.h"

#include <gtest/gtest.h>

namespace {

using namespace states;

// A per-frame group shaped like the game's: a system that may enter a state, the cleanup, an entry
// handler, and the end-of-frame deletion of StateEnter.
struct Machine {
    // Declared before Group, which is built on it and must be destroyed before it.
    ecs::World World;
    ecs::Systems Group{World};
    int PlayEntries = 0;
    // Requests one entry in the next run; Enterer clears it, so later runs do not enter the state
    // again.
    bool EnterPlayDuringRun = false;

    class Enterer final : public ecs::IRunSystem {
    public:
        explicit Enterer(Machine& m) : _m(m) {}
        void Inject(ecs::Injector& in) override { in.World(_world); }
        void Run() override {
            if (_m.EnterPlayDuringRun) StateFactory::CreateState<GamePlayState>(*_world);
            _m.EnterPlayDuringRun = false;
        }

    private:
        Machine& _m;
        ecs::World* _world = nullptr;
    };
    // Counts entities that have both the GamePlayState tag and StateEnter, so a play state that
    // merely stays alive adds nothing.
    class OnPlayEnter final : public ecs::IRunSystem {
    public:
        explicit OnPlayEnter(Machine& m) : _m(m) {}
        void Inject(ecs::Injector& in) override { in.Filter(_entered); }
        void Run() override {
            for (ecs::Entity e : _entered) {
                (void)e;
                ++_m.PlayEntries;
            }
        }

    private:
        Machine& _m;
        ecs::Filter<ecs::Inc<GamePlayState, StateEnter>> _entered;
    };

    // The order matters. Enterer comes before the cleanup and the handler so that both see its
    // entry in the same run, and StateEnter is removed last; removed any earlier, it would be gone
    // before OnPlayEnter looked and PlayEntries would stay 0.
    Machine() {
        Group.Add<Enterer>(*this);
        Group.Add<StateCleanupSystem>();
        Group.Add<OnPlayEnter>(*this);
        Group.OneFrame<StateEnter>();
        Group.Init();
    }
    // Binds a new filter on each call; the tests rely on it including entities created before the
    // bind.
    ecs::Filter<ecs::Inc<GameState>> States() {
        ecs::Filter<ecs::Inc<GameState>> f;
        f.Bind(World);
        return f;
    }
};

TEST(StateTests, CreateStateGivesTagGameStateAndEnter) {
    ecs::World world;
    const ecs::Entity s = StateFactory::CreateState<RoundFailedState>(world);
    EXPECT_TRUE(s.Has<RoundFailedState>());
    EXPECT_TRUE(s.Has<GameState>());
    EXPECT_TRUE(s.Has<StateEnter>());
}

TEST(StateTests, EntryBetweenRunsReplacesTheOldStateAndEnterLastsOneRun) {
    Machine m;
    const ecs::Entity first = StateFactory::CreateState<NextLevelState>(m.World);
    // The new state still has StateEnter when the cleanup runs and is spared. It loses the mark at
    // the end of this run, which makes it an old state for the next entry.
    m.Group.Run();
    EXPECT_TRUE(first.IsAlive());
    EXPECT_FALSE(first.Has<StateEnter>());

    const ecs::Entity play = StateFactory::CreateState<GamePlayState>(m.World); // a button, between runs
    m.Group.Run();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(play.IsAlive());
    EXPECT_FALSE(play.Has<StateEnter>());
    EXPECT_EQ(m.PlayEntries, 1);
    m.Group.Run();
    EXPECT_EQ(m.PlayEntries, 1) << "the handler acts once per entry";
    EXPECT_EQ(m.States().Count(), 1u);
}

TEST(StateTests, EntryDuringARunIsSeenByLaterSystemsOfThatRun) {
    Machine m;
    const ecs::Entity first = StateFactory::CreateState<NextLevelState>(m.World);
    m.Group.Run();
    m.EnterPlayDuringRun = true;
    m.Group.Run();
    EXPECT_EQ(m.PlayEntries, 1);
    EXPECT_FALSE(first.IsAlive());
}

TEST(StateTests, TwoEntriesInOneFrameBothSurviveAndTheNextEntryClearsBoth) {
    Machine m;
    const ecs::Entity a = StateFactory::CreateState<RoundFailedState>(m.World);
    const ecs::Entity b = StateFactory::CreateState<RoundFailedState>(m.World);
    // Both entities carry StateEnter during this run, so the cleanup treats neither as old.
    m.Group.Run();
    EXPECT_TRUE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    m.Group.Run(); // no entry: nothing destroyed
    EXPECT_EQ(m.States().Count(), 2u);
    StateFactory::CreateState<NextLevelState>(m.World);
    // Both lost their mark in the first run, so a single new entry removes the two of them and
    // leaves a count of 1.
    m.Group.Run();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    EXPECT_EQ(m.States().Count(), 1u);
}

} // namespace
