#include "core/EcsStartup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace scene = platform::scene;

struct Marker {};

// A provider placed in the scene: its one system counts runs, keeps the time it saw and makes an
// entity at initialisation, so a restart can be told from a continued world.
class ProviderComponent final : public scene::Component, public core::ISystemsProvider {
public:
    struct Seen {
        int Runs = 0;
        core::TimeService Time;
    };
    int Calls = 0;
    Seen Frame, Fixed;

    class Probe final : public ecs::IInitSystem, public ecs::IRunSystem {
    public:
        explicit Probe(Seen& seen) : _seen(seen) {}
        void Inject(ecs::Injector& in) override { in.World(_world).Service(_time); }
        void Init() override { _world->Get<Marker>(_world->CreateEntity()); }
        void Run() override {
            ++_seen.Runs;
            _seen.Time = *_time;
        }

    private:
        Seen& _seen;
        ecs::World* _world = nullptr;
        const core::TimeService* _time = nullptr;
    };

    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems&, ecs::Systems& main) override {
        ++Calls;
        auto group = std::make_unique<ecs::Systems>(world, "Probe");
        group->Add<Probe>(main.Name() == "FixedStepSystems" ? Fixed : Frame);
        return group;
    }
};

struct HostScene {
    support::HeadlessEngine engine;
    scene::Scene& loaded = engine.GetScenes().CreateScene("Game");

    struct Made {
        core::EcsStartup* Host;
        ProviderComponent* Provider;
    };
    Made MakeHost() {
        scene::GameObject& o = loaded.CreateObject("EcsStartup");
        o.SetActive(false);
        auto& host = o.AddComponent<core::EcsStartup>();
        auto& provider = o.AddComponent<ProviderComponent>();
        // The transform-less object itself and a null entry are no providers: skipped silently.
        host._systemProviders = {&o, scene::Ref<scene::Object>(), &provider};
        host._fixedStepSystemProviders = {&provider};
        o.SetActive(true);
        return {&host, &provider};
    }
};

struct EcsStartupTest : ::testing::Test, HostScene {};

TEST_F(EcsStartupTest, RunsBothGroupsFromTheEngineClock) {
    auto [host, provider] = MakeHost();
    ASSERT_NE(host->TryGetWorld(), nullptr);
    EXPECT_EQ(provider->Calls, 2); // once per list entry that is a provider

    engine.Step(3); // 3/60 s: two fixed steps of 0.02 s are due
    const auto& clock = engine.GetEngine().GetClock();
    EXPECT_EQ(provider->Frame.Runs, 3);
    EXPECT_EQ(provider->Fixed.Runs, 2);
    EXPECT_FLOAT_EQ(provider->Frame.Time.Time, clock.GetTime());
    EXPECT_FLOAT_EQ(provider->Frame.Time.DeltaTime, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(provider->Fixed.Time.FixedDeltaTime, 0.02f);
}

TEST_F(EcsStartupTest, DisableStopsEnableBuildsAFreshWorldDestroyStops) {
    auto [host, provider] = MakeHost();
    ecs::World* first = host->TryGetWorld();
    ASSERT_NE(first, nullptr);
    first->Get<Marker>(first->CreateEntity()); // a second entity, made outside initialisation
    EXPECT_EQ(first->EntityCount(), 3u);       // one per group at initialisation, and this one

    host->SetEnabled(false);
    EXPECT_EQ(host->TryGetWorld(), nullptr);
    engine.Step();
    EXPECT_EQ(provider->Frame.Runs, 0);

    host->SetEnabled(true);
    ASSERT_NE(host->TryGetWorld(), nullptr);
    EXPECT_EQ(host->TryGetWorld()->EntityCount(), 2u); // only what initialisation made again
    EXPECT_EQ(provider->Calls, 4);

    ecs::World* second = host->TryGetWorld();
    const scene::Ref<core::EcsStartup> ref(host);
    host->GetGameObject().Destroy();
    engine.Step();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(ecs::World::IsLive(second)); // the world went with the host
}

TEST_F(EcsStartupTest, WorldStateFeedsTheEngineHashDeterministically) {
    core::EcsStartup* host = MakeHost().Host;
    const std::uint64_t before = engine.GetEngine().ComputeHash();
    EXPECT_EQ(engine.GetEngine().ComputeHash(), before);

    ecs::World& world = *host->TryGetWorld();
    const ecs::Entity e = world.CreateEntity();
    world.Get<Marker>(e);
    const std::uint64_t withEntity = engine.GetEngine().ComputeHash();
    EXPECT_NE(withEntity, before);
    world.Get<int>(e); // same entities, one more component type
    EXPECT_NE(engine.GetEngine().ComputeHash(), withEntity);

    // A second engine set up the same way hashes the same.
    HostScene twin;
    ecs::World& twinWorld = *twin.MakeHost().Host->TryGetWorld();
    const ecs::Entity t = twinWorld.CreateEntity();
    twinWorld.Get<Marker>(t);
    twinWorld.Get<int>(t);
    EXPECT_EQ(twin.engine.GetEngine().ComputeHash(), engine.GetEngine().ComputeHash());
}

} // namespace
