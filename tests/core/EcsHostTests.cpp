/*
 * Drives core::EcsHost without an engine, using a clock whose values the tests set by hand and
 * providers that supply the systems. Start asks the providers for their groups and initialises
 * them, Update runs the frame groups, and FixedUpdate runs the fixed-step ones. Each ProbeProvider
 * and the probe it creates append to one shared Log, so call order, time values and entity counts
 * can be checked as text. Providers and clock are declared before the host because they are used
 * by reference or pointer while it runs.
 */
#include "core/EcsHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct FakeClock final : core::IEngineTime {
    // Only Fixed starts non-zero, so a 0.02 seen in the time service must have come from this
    // clock's fixed delta.
    float Now = 0, Delta = 0, Fixed = 0.02f;
    float Time() const override { return Now; }
    float DeltaTime() const override { return Delta; }
    float FixedDeltaTime() const override { return Fixed; }
};

using Log = std::vector<std::string>;

struct Pulse {};
struct Wallet {
    int Amount = 0;
};

// Records what its systems see, and may register a service or a one-frame deletion.
class ProbeProvider final : public core::ISystemsProvider {
public:
    ProbeProvider(std::string name, Log& log) : _name(std::move(name)), _log(log) {}
    // Not owned; null means that this provider registers no service.
    Wallet* Registers = nullptr;
    bool DeletesPulse = false;
    bool MakesPulse = false;
    int Calls = 0;

    class Probe final : public ecs::IInitSystem, public ecs::IRunSystem {
    public:
        Probe(ProbeProvider& p) : _p(p) {}
        void Inject(ecs::Injector& in) override {
            // A Wallet that nobody registered leaves _wallet null, which Init logs as "no". Run
            // reads _time without a check, so it relies on the host supplying TimeService.
            in.World(_world).Service(_time).Service(_wallet).Filter(_pulses);
        }
        void Init() override { _p._log.push_back(_p._name + " init wallet=" + (_wallet ? "yes" : "no")); }
        void Run() override {
            // std::to_string prints floats with six decimals, so 1.5 appears as 1.500000 in the
            // expected lines.
            _p._log.push_back(_p._name + " run t=" + std::to_string(_time->Time) +
                              " dt=" + std::to_string(_time->DeltaTime) +
                              " fixed=" + std::to_string(_time->FixedDeltaTime) +
                              " pulses=" + std::to_string(_pulses.Count()));
            // Made after the count has been logged, so a maker's own line leaves out the pulse it
            // adds; systems later in the same run see it.
            if (_p.MakesPulse) _world->CreateEntity().Get<Pulse>();
        }

    private:
        // The probe refers back to its provider, so the provider must outlive the groups built
        // from it.
        ProbeProvider& _p;
        ecs::World* _world = nullptr;
        const core::TimeService* _time = nullptr;
        Wallet* _wallet = nullptr;
        ecs::Filter<ecs::Inc<Pulse>> _pulses;
    };

    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override {
        ++Calls;
        _log.push_back(_name + " get " + endFrame.Name());
        // Registered on the main systems rather than on this provider's own group, which is what
        // makes it visible to the other providers' probes.
        if (Registers) mainSystems.RegisterService(Registers);
        if (DeletesPulse) endFrame.OneFrame<Pulse>();
        auto group = std::make_unique<ecs::Systems>(world, _name);
        group->Add<Probe>(*this);
        return group;
    }

private:
    std::string _name;
    Log& _log;
};

TEST(EcsHostTests, ProvidersBuildGroupsInListOrderAndShareServices) {
    FakeClock clock;
    Log log;
    ProbeProvider early("early", log), late("late", log), fixed("fixed", log);
    Wallet wallet;
    late.Registers = &wallet; // registered by a later provider, still seen by the earlier one

    core::EcsHost host(clock);
    host._systemProviders = {&early, nullptr, &late, &early};
    host._fixedStepSystemProviders = {&fixed};
    host.Start();
    clock.Now = 1.5f;
    clock.Delta = 0.25f;
    host.Update();

    // Every provider is asked before any Init runs, frame list first, then the fixed list. The
    // wallet was registered on the frame systems, so the fixed probe logs "no". No fixed step has
    // run, hence no run line for "fixed" and a fixed delta that is still 0.
    const Log expected = {
        "early get EndFrame",
        "late get EndFrame",
        "early get EndFrame",
        "fixed get FixedStepEndFrame",
        "early init wallet=yes",
        "late init wallet=yes",
        "early init wallet=yes",
        "fixed init wallet=no",
        "early run t=1.500000 dt=0.250000 fixed=0.000000 pulses=0",
        "late run t=1.500000 dt=0.250000 fixed=0.000000 pulses=0",
        "early run t=1.500000 dt=0.250000 fixed=0.000000 pulses=0",
    };
    EXPECT_EQ(log, expected) << "a provider listed twice is asked twice; a non-provider entry is skipped";
    EXPECT_EQ(early.Calls, 2);
    EXPECT_EQ(host.GetSystems()->Name(), "");
    EXPECT_EQ(host.GetFixedStepSystems()->Name(), "FixedStepSystems");
}

TEST(EcsHostTests, FixedGroupWithoutProvidersStillRefreshesFixedDeltaAndSeesLastFrameDelta) {
    FakeClock clock;
    Log log;
    ProbeProvider frame("frame", log);
    core::EcsHost host(clock);
    host._systemProviders = {&frame};
    host.Start();
    // Start does not copy the clock's 0.02; the value arrives with the first FixedUpdate.
    EXPECT_EQ(host.GetTimeService()->FixedDeltaTime, 0.0f);
    clock.Delta = 0.016f;
    host.Update();
    host.FixedUpdate();
    EXPECT_FLOAT_EQ(host.GetTimeService()->FixedDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(host.GetTimeService()->DeltaTime, 0.016f) << "fixed steps keep the last frame's delta";
    ASSERT_EQ(host.GetFixedStepSystems()->Size(), 2u) << "FixedTimeSystem and an empty end group";
}

TEST(EcsHostTests, EndFrameDeletionsRunAfterEveryProviderGroup) {
    FakeClock clock;
    Log log;
    ProbeProvider maker("maker", log), reader("reader", log);
    maker.MakesPulse = true;
    // The maker is listed first, yet its deletion goes into the end group, so the reader still
    // counts the pulse before it is removed.
    maker.DeletesPulse = true;
    core::EcsHost host(clock);
    host._systemProviders = {&maker, &reader};
    host.Start();
    host.Update();
    EXPECT_EQ(log.back().substr(log.back().find("pulses")), "pulses=1")
        << "made during the run, seen later in it";
    // Pulse was the entity's only component, so removing it removes the entity as well.
    EXPECT_EQ(host.GetWorld()->EntityCount(), 0u) << "gone before the next run";

    host.GetWorld()->CreateEntity().Get<Pulse>(); // between runs, like an input callback
    log.clear();
    host.Update();
    EXPECT_EQ(log[0].substr(log[0].find("pulses")), "pulses=1");
    // The maker counts the pulse from outside, 1, and then adds its own, so the reader counts 2.
    EXPECT_EQ(log[1].substr(log[1].find("pulses")), "pulses=2");
}

TEST(EcsHostTests, StopIsIdempotentAndRestartBuildsAFreshWorld) {
    FakeClock clock;
    Log log;
    ProbeProvider p("p", log);
    core::EcsHost host(clock);
    host._systemProviders = {&p};
    host.Update(); // stopped: nothing runs
    EXPECT_TRUE(log.empty());
    host.Start();
    // Leaves an entity behind, so a count of 0 after the restart tells a new world from a
    // continued one.
    host.GetWorld()->CreateEntity().Get<Wallet>();
    host.Stop();
    host.Stop();
    EXPECT_FALSE(host.IsStarted());
    EXPECT_EQ(host.GetWorld(), nullptr);
    host.Start();
    EXPECT_EQ(host.GetWorld()->EntityCount(), 0u);
    EXPECT_EQ(p.Calls, 2) << "every start asks the providers again";
}

TEST(EcsHostTests, AFailingProviderLeavesTheHostStopped) {
    struct Failing final : core::ISystemsProvider {
        bool Fail = true;
        std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems&, ecs::Systems&) override {
            if (Fail) throw std::runtime_error("broken provider");
            return std::make_unique<ecs::Systems>(world, "ok");
        }
    } provider;
    FakeClock clock;
    core::EcsHost host(clock);
    host._systemProviders = {&provider};
    // The provider's exception reaches the caller of Start unchanged, and the same host can be
    // started again once the provider works.
    EXPECT_THROW(host.Start(), std::runtime_error);
    EXPECT_FALSE(host.IsStarted());
    host.Update(); // nothing to run
    provider.Fail = false;
    host.Start();
    EXPECT_TRUE(host.IsStarted());
}

} // namespace
