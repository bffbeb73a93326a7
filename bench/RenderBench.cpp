// Frame time of the renderer as the game drives it: the render subsystem draws a scene of 500 lit
// capsules (instanced mesh renderers) on a floor under the main camera, or a crowd of the game's
// own enemy prefab walking (each a body, a head, eyes and swinging limbs: the animation's frame
// is inside the timing), then the UI subsystem's
// overlay of the game's own play screen (the HUD shown while enemies walk) loaded from assets/,
// into the 1080 x 1920 multisampled target, read back so the GPU work is inside the timing.
// Needs a display; run under Xvfb where there is none:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bx_bench_render
// On Mesa's software rasteriser the figure is an indication only.

#include "frame/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/Engine.h"
#include "platform/ecs/World.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "ui/ECSUIScreen.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace render = platform::render::components;
namespace scene = platform::scene;
namespace uic = platform::ui::components;

constexpr glm::ivec2 DisplaySize{1080, 1920};

// The game's UI root with its play screen made and shown as the game does.
void AddScreens(platform::app::Engine& engine, scene::Scene& level, ecs::World& world) {
    scene::GameObject& root = level.CreateObject("UI");
    auto& rect = root.AddComponent<uic::RectTransform>();
    rect.Layout.AnchorMin = {0, 0};
    rect.Layout.AnchorMax = {1, 1};
    rect.Layout.SizeDelta = {0, 0};
    root.AddComponent<uic::Canvas>();
    root.AddComponent<uic::GraphicRaycaster>();
    scene::GameObject& screen = engine.GetScenes().Instantiate(
        engine.GetAssets().LoadPrefab("screens/PlayScreen.json"), &root.GetTransform());
    screen.GetComponent<::ui::ECSUIScreen>().Init(world, world.CreateEntity(), 1, 0).Show();
}

// Builds the engine and the scene, lets `populate` fill the level, then times frames at `msaa`.
template <class Populate>
void RunFrames(benchmark::State& state, int msaa, bool stepEachFrame, Populate populate) {
    platform::app::EngineSettings settings;
    settings.AssetsRoot = std::filesystem::path(BX_SOURCE_DIR) / "assets";
    platform::app::Engine engine(settings);
    game::RegisterAllTypes(engine.GetTypes());

    render::RenderSystemSettings renderSettings;
    renderSettings.DisplaySize = DisplaySize;
    renderSettings.Renderer.Msaa = msaa;
    renderSettings.Screenshots = {{std::int64_t{1} << 40, "never.png"}}; // opens the off-screen context
    auto& renderSystem = engine.AddSubsystem(std::make_unique<render::RenderSystem>(engine, renderSettings));
    std::string error;
    if (!renderSystem.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
    auto& ui = engine.AddSubsystem(std::make_unique<uic::UiSystem>(engine, DisplaySize));
    renderSystem.SetOverlayDrawer(&ui);

    scene::Scene& level = engine.GetScenes().CreateScene("Bench");
    scene::GameObject& camera = level.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 22, -16});
    camera.GetTransform().LookAt({0, 0, 12});
    camera.AddComponent<render::Camera>();
    scene::GameObject& floor = level.CreateObject("Floor");
    auto& floorMesh = floor.AddComponent<render::MeshRenderer>();
    floorMesh.Mesh = "Plane";
    floorMesh.Size = {4, 1, 4};
    populate(engine, level);
    ecs::World world;
    AddScreens(engine, level, world);
    for (int i = 0; i < 60; ++i)
        engine.Step(); // the screens' show chains end, layouts settle

    std::uint8_t pixel[4];
    for (auto _ : state) {
        if (stepEachFrame) engine.Step(); // the walk animation moves every limb
        renderSystem.DrawFrame();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel); // wait for the frame
        benchmark::DoNotOptimize(pixel);
    }
    const auto& stats = renderSystem.TryGetRenderer()->GetStats();
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["instances"] = stats.MeshInstances;
    state.counters["quads"] = stats.Quads;
    // BX_BENCH_CAPTURE=FILE.png keeps a picture of the benchmarked frame for a look.
    if (const char* capture = std::getenv("BX_BENCH_CAPTURE"); capture && msaa > 0)
        if (!renderSystem.TryGetRenderer()->Capture(capture, error))
            std::fprintf(stderr, "%s\n", error.c_str());
}

void BM_Frame500Capsules(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), false,
              [](platform::app::Engine&, scene::Scene& level) {
                  for (int i = 0; i < 500; ++i) {
                      scene::GameObject& enemy = level.CreateObject("Enemy");
                      enemy.GetTransform().SetPosition({(i % 25) * 1.2f - 15, 1, (i / 25) * 1.5f});
                      enemy.GetTransform().SetLocalScale(glm::vec3(0.6f));
                      auto& mesh = enemy.AddComponent<render::MeshRenderer>();
                      mesh.Mesh = "Capsule";
                      mesh.SharedMaterial.Color = {0.95f, 0.4f, 0.3f, 1};
                  }
              });
}
BENCHMARK(BM_Frame500Capsules)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the game's walking enemies: a step (their animators) and a draw, at 4x MSAA.
void BM_FrameWalkingEnemies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunFrames(state, 4, true, [count](platform::app::Engine& engine, scene::Scene& level) {
        const scene::Prefab& prefab = engine.GetAssets().LoadPrefab("prefabs/Enemy.json");
        scene::GameObject& crowd = level.CreateObject("Crowd");
        for (int i = 0; i < count; ++i) {
            scene::GameObject& enemy = engine.GetScenes().Instantiate(prefab, &crowd.GetTransform());
            enemy.GetTransform().SetPosition({(i % 25) * 1.2f - 15, 0, (i / 25) * 1.5f});
            if (auto* model = enemy.GetTransform().TryFind("Model")) model->SetLocalScale(glm::vec3(0.55f));
        }
    });
}
BENCHMARK(BM_FrameWalkingEnemies)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
