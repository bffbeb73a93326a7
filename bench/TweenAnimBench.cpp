// Costs of the frame's tween and animation updates, per tween or animator.
// Run: build/release/bench/bx_bench_tween_anim

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace platform;

// The assets folder is taken from the build's source path, so the working directory does not
// matter, and the animation types are registered before the engine is handed to a benchmark.
std::unique_ptr<app::Engine> MakeEngine() {
    app::EngineSettings settings;
    settings.AssetsRoot = std::filesystem::path(BX_SOURCE_DIR) / "assets";
    auto engine = std::make_unique<app::Engine>(settings);
    anim::RegisterAnimTypes(engine->GetTypes());
    return engine;
}

// Swinging gates: every object runs a two-leg sequence and starts the next one when it ends.
void BM_TweenSequences(benchmark::State& state) {
    auto engine = MakeEngine();
    tween::TweenSystem tweens(engine->GetClock());
    scene::Scene& scene = engine->GetScenes().CreateScene("Bench");
    const auto count = static_cast<std::size_t>(state.range(0));
    // Sized once and not resized afterwards: the lambdas below keep raw pointers to their own
    // elements, which a reallocation would leave dangling.
    std::vector<std::function<void()>> starts(count);
    for (std::size_t i = 0; i < count; ++i) {
        scene::Transform* t = &scene.CreateObject("Gate").GetTransform();
        std::function<void()>* self = &starts[i];
        // One millisecond more per object spreads the restarts over many frames: legs run from 0.5
        // s for the first object to 1.499 s for the thousandth.
        const float leg = 0.5f + 0.001f * static_cast<float>(i);
        starts[i] = [&tweens, t, self, leg] {
            tweens.CreateSequence()
                .Append(tweens.DoMove(*t, {1, 0, 0}, leg))
                .Append(tweens.DoMove(*t, {-1, 0, 0}, leg))
                .OnComplete([self] { (*self)(); });
        };
        starts[i]();
    }
    // Sequences end and restart during these advances, so building a new sequence is part of the
    // measured cost.
    for (auto _ : state)
        tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Locals go in reverse order, so starts dies before tweens; the sequences whose callbacks
    // point into it are ended first.
    tweens.KillAll();
}
BENCHMARK(BM_TweenSequences)->Arg(100)->Arg(1000);

// Walking enemies: the enemy controller's Walk state on a model below each object.
void BM_AnimatorsWalking(benchmark::State& state) {
    auto engine = MakeEngine();
    // The system is advanced directly and not through the engine's step, which keeps the other
    // subsystems out of the timing.
    auto& system = engine->AddSubsystem(std::make_unique<anim::AnimationSystem>(engine->GetClock()));
    scene::Scene& scene = engine->GetScenes().CreateScene("Bench");
    scene::AssetRef<anim::AnimatorController> controller;
    controller.Set("anim/Enemy.json",
                   &engine->GetAssets().LoadConfig<anim::AnimatorController>("anim/Enemy.json"));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        scene::GameObject& o = scene.CreateObject("Enemy");
        o.AddComponent<anim::Animator>().SetController(controller);
    }
    for (auto _ : state)
        system.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsWalking)->Arg(500);

} // namespace

BENCHMARK_MAIN();
