// The shot's share of a frame: the "BXGame" group with 35 balls bouncing in a closed box while the
// player holds an aim, next to the whole frame (physics and the rest) on the same scene, the
// steady state the allocation test checks.
#include "core/EcsHost.h"
#include "game/BXProvider.h"

#include "scenarios/ShotLevels.h"
#include "scenarios/ShotWorld.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<shot_test::ShotWorld> MakeBusyRound() {
    auto world = std::make_unique<shot_test::ShotWorld>(
        shot_test::BouncingBox(), "5f press 540 960\n6f release 540 960\n10f press 700 960\n");
    world->Play();
    world->StepTo(8);
    shot_test::LaunchWholePool(*world);
    world->Step(60);
    return world;
}

ecs::Systems& GameGroup(shot_test::ShotWorld& world) {
    core::EcsHost& host = *world.Find("Host").GetComponent<core::EcsStartup>().TryGetHost();
    ecs::Systems& frame = *host.GetSystems();
    for (std::size_t i = 0; i < frame.Size(); ++i)
        if (auto* group = dynamic_cast<ecs::Systems*>(&frame.At(i));
            group && group->Name() == game::BXProvider::GroupName)
            return *group;
    throw std::logic_error("no game group");
}

void BM_GameGroupWith35Balls(benchmark::State& state) {
    auto world = MakeBusyRound();
    ecs::Systems& group = GameGroup(*world);
    for (auto _ : state) {
        state.PauseTiming();
        world->Step(1); // a fresh frame: new contacts, moved balls
        state.ResumeTiming();
        group.Run();
    }
    state.counters["balls"] = static_cast<double>(world->BallsInPlay().size());
}
// Twenty seconds of play: long enough to measure, short enough that every ball is still in play.
BENCHMARK(BM_GameGroupWith35Balls)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_FrameWith35Balls(benchmark::State& state) {
    auto world = MakeBusyRound();
    for (auto _ : state)
        world->Step(1);
    state.counters["balls"] = static_cast<double>(world->BallsInPlay().size());
}
BENCHMARK(BM_FrameWith35Balls)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
