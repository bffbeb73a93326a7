/*
 * Checks how groups of systems run over one world: the order of phases through nested groups,
 * where one-frame components are swept, and how injection fills a system's fields. Systems are
 * added to a group first; Init then injects and initialises them, Run can follow repeatedly, and
 * Destroy comes last. The test systems write into logs owned by the test body, or are watched
 * through raw pointers while a group owns them. Services registered on an outer group reach nested
 * groups, but not the other way round.
 */
#include "platform/ecs/Systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Implements five phase interfaces at once, so a single instance shows where its group calls it in
// each phase. The prefix tells the phase and the name tells the system.
class Recorder final : public ecs::IPreInitSystem,
                       public ecs::IInitSystem,
                       public ecs::IRunSystem,
                       public ecs::IDestroySystem,
                       public ecs::IPostDestroySystem {
public:
    Recorder(std::string name, Log& log) : _name(std::move(name)), _log(log) {}
    void PreInit() override { _log.push_back("pre " + _name); }
    void Init() override { _log.push_back("init " + _name); }
    void Run() override { _log.push_back("run " + _name); }
    void Destroy() override { _log.push_back("destroy " + _name); }
    void PostDestroy() override { _log.push_back("post " + _name); }

private:
    std::string _name;
    // A reference to the test's log, shared by all recorders of that test. The log has to outlive
    // the group that owns them, so it is declared before the group.
    Log& _log;
};

TEST(SystemsTests, PhasesRunInAdditionOrderThroughNestedGroupsAndDestroyBackwards) {
    ecs::World world;
    Log log;
    ecs::Systems root(world);
    auto inner = std::make_unique<ecs::Systems>(world, "inner");
    inner->Add<Recorder>("b", log);
    inner->Add<Recorder>("c", log);
    root.Add<Recorder>("a", log);
    // The nested group takes the second place in root, between a and d, so its b and c must run
    // there in each forward phase.
    root.Add(std::move(inner));
    root.Add<Recorder>("d", log);

    root.Init();
    root.Run();
    root.Destroy();
    // A phase finishes for the whole tree before the next begins: "pre d" comes before "init a".
    // Destroy and PostDestroy walk the same flattened list a, b, c, d from the back, entering the
    // nested group from its end, which gives d, c, b, a.
    const Log expected = {"pre a",     "pre b",     "pre c",  "pre d",  "init a", "init b",    "init c",
                          "init d",    "run a",     "run b",  "run c",  "run d",  "destroy d", "destroy c",
                          "destroy b", "destroy a", "post d", "post c", "post b", "post a"};
    EXPECT_EQ(log, expected);
}

struct Signal {};
struct Keep {
    int V;
};

// Counts the entities with Signal it sees each run.
class SignalCounter final : public ecs::IRunSystem {
public:
    explicit SignalCounter(std::vector<std::uint32_t>& seen) : _seen(seen) {}
    // Binds the filter to the group's world during Init; Run counts through it afterwards.
    void Inject(ecs::Injector& in) override { in.Filter(_signals); }
    void Run() override { _seen.push_back(_signals.Count()); }

private:
    std::vector<std::uint32_t>& _seen;
    ecs::Filter<ecs::Inc<Signal>> _signals;
};

class SignalMaker final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world); }
    // The new entity carries Signal alone, so sweeping Signal also removes its last component and
    // with it the entity.
    void Run() override { _world->CreateEntity().Get<Signal>(); }

private:
    ecs::World* _world = nullptr;
};

TEST(SystemsTests, OneFrameDeletionActsAtItsPosition) {
    ecs::World world;
    std::vector<std::uint32_t> before, after;
    ecs::Systems group(world);
    group.Add<SignalCounter>(before);
    group.Add<SignalMaker>();
    // The sweep takes a place in the order like a system does. Signals made by the maker above it
    // are gone before the second counter runs.
    group.OneFrame<Signal>();
    group.Add<SignalCounter>(after);
    group.Init();

    // Made between runs (an input callback, say): seen by the whole next run until its deletion.
    const ecs::Entity outside = world.CreateEntity();
    outside.Get<Signal>();
    outside.Get<Keep>();
    group.Run();
    group.Run();
    // In run one the first counter sees the outside entity (1), the maker adds a second signal,
    // and the sweep drops both, so the last counter sees 0. In run two nothing is left over from
    // run one, hence 0 again.
    EXPECT_EQ(before, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(after, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_TRUE(outside.IsAlive()) << "an entity keeps living on its other components";
    EXPECT_EQ(world.EntityCount(), 1u) << "signal-only entities are gone with their signal";
}

struct ServiceA {
    int V;
};
struct ServiceB {
    int V;
};
struct Missing {};

class Needs final : public ecs::IInitSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(World).Filter(Filter).Service(A).Service(B).Service(Absent);
    }
    void Init() override { ++Inits; }
    ecs::World* World = nullptr;
    ecs::Filter<ecs::Inc<Keep>> Filter;
    const ServiceA* A = nullptr;
    ServiceB* B = nullptr;
    // Starts as a non-null marker that is never dereferenced. Finding null after Init proves that
    // injection wrote the field, which a null default could not show.
    Missing* Absent = reinterpret_cast<Missing*>(1);
    int Inits = 0;
};

TEST(SystemsTests, InjectionFillsFieldsOnceWithOuterServicesWinning) {
    ecs::World world;
    ServiceA outerA{1}, innerA{2};
    ServiceB innerB{3};
    ecs::Systems root(world);
    auto inner = std::make_unique<ecs::Systems>(world, "inner");
    // Kept as a raw pointer to read the fields later. The group owns the system from the next line
    // on, so the pointer is good only while root lives.
    auto* early = new Needs;
    inner->Add(std::unique_ptr<ecs::ISystem>(early));
    // Registered after the system was added, which works because fields are filled at Init and not
    // at Add.
    inner->RegisterService(&innerA).RegisterService(&innerB);
    auto* rootLevel = new Needs;
    root.Add(std::unique_ptr<ecs::ISystem>(rootLevel));
    root.Add(std::move(inner));
    root.RegisterService(&outerA); // after the nested group was added: still reaches it

    root.Init();
    root.Init();
    EXPECT_EQ(early->World, &world);
    EXPECT_TRUE(early->Filter.IsBound());
    EXPECT_EQ(early->A, &outerA) << "the outer registration wins";
    EXPECT_EQ(early->B, &innerB) << "a nested group's own service reaches its systems";
    EXPECT_EQ(early->Absent, nullptr) << "a missing service leaves the field empty";
    EXPECT_EQ(rootLevel->B, nullptr) << "services never flow outward";
    EXPECT_EQ(early->Inits, 1) << "a second Init does nothing";
}

struct IScore {
    virtual ~IScore() = default;
    virtual int Value() const = 0;
};
struct Score final : IScore {
    explicit Score(int v) : V(v) {}
    int Value() const override { return V; }
    int V;
};
struct Other {};

// Asks for a service by its base type, by its const base type, and by a type unrelated to what is
// registered.
class NeedsBase final : public ecs::IInitSystem {
public:
    void Inject(ecs::Injector& in) override { in.Service(Base).Service(ConstBase).Service(Unrelated); }
    void Init() override {}
    IScore* Base = nullptr;
    const IScore* ConstBase = nullptr;
    Other* Unrelated = reinterpret_cast<Other*>(1);
};

TEST(SystemsTests, AServiceReachesFieldsOfItsBaseTypes) {
    struct Case {
        const char* What;
        int Outer, Inner; // Score values registered on each group, 0 for none
        bool InnerAsBase; // the inner group registers its service as IScore itself
        int Expected;     // what the field sees, 0 for nothing
    };
    // In the third row root offers 7 as Score and the inner group offers 5 as IScore. The field is
    // an IScore, so the exact match gives 5 although the outer group normally wins, as in the
    // second row.
    const Case cases[] = {
        {"derived registered, base field", 0, 5, false, 5},
        {"the outer group wins for the same type", 7, 5, false, 7},
        {"an exact registration beats an assignable one", 7, 5, true, 5},
        {"nothing registered", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        ecs::World world;
        Score outer(c.Outer), inner(c.Inner);
        ecs::Systems root(world);
        auto group = std::make_unique<ecs::Systems>(world, "inner");
        auto* system = new NeedsBase;
        group->Add(std::unique_ptr<ecs::ISystem>(system));
        // The cast changes only the static type of the pointer, and that is the type the service
        // is registered under.
        if (c.Inner && c.InnerAsBase) group->RegisterService(static_cast<IScore*>(&inner));
        if (c.Inner && !c.InnerAsBase) group->RegisterService(&inner);
        if (c.Outer) root.RegisterService(&outer);
        root.Add(std::move(group));
        root.Init();
        EXPECT_EQ(system->Base ? system->Base->Value() : 0, c.Expected) << c.What;
        // Both fields must point to the same object; constness must not lead the lookup to another
        // service.
        EXPECT_EQ(system->ConstBase, system->Base) << c.What;
        EXPECT_EQ(system->Unrelated, nullptr) << c.What;
    }
}

} // namespace
