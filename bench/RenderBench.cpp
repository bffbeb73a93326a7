// Frame time of the renderer: 500 lit capsules (instanced) on a floor plus a UI screen, drawn
// into the 1080 x 1920 multisampled target and read back (so the GPU work is inside the timing).
// Needs a display; run under Xvfb where there is none:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bx_bench_render
// On Mesa's software rasteriser the figure is an indication only.

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>

using namespace platform::render;
namespace ui = platform::ui;

namespace {

void BuildScreen(ui::Canvas& canvas, BuiltinSprites& sprites) {
    auto& top = canvas.Create<ui::Image>(nullptr, "top");
    top.Layout = ui::RectTransform::Anchored({0.5f, 1}, {1000, 160}, {0, -120});
    top.SpriteRef = &sprites.GetRounded();
    top.Type = ImageType::Sliced;
    top.Color = {0, 0, 0, 0.25f};
    auto& level = canvas.Create<ui::Text>(&top, "level", "Level 12");
    level.Layout = ui::RectTransform::Stretch();
    level.FontSize = 80;
    for (int i = 0; i < 6; ++i) {
        auto& b = canvas.Create<ui::Button>(nullptr, "b");
        b.Layout = ui::RectTransform::Anchored({0.5f, 0.1f + 0.08f * i}, {700, 130});
        b.SpriteRef = &sprites.GetRounded();
        b.Type = ImageType::Sliced;
        b.Color = {0.2f, 0.8f, 0.3f, 1};
        auto& t = canvas.Create<ui::Text>(&b, "t", "Button");
        t.Layout = ui::RectTransform::Stretch();
    }
    canvas.Layout({1080, 1920});
}

void BM_Frame500Capsules(benchmark::State& state) {
    WindowSettings settings;
    settings.Hidden = true;
    std::string error;
    auto window = Window::Create(settings, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    RendererSettings rendererSettings;
    rendererSettings.Msaa = static_cast<int>(state.range(0));
    auto renderer = Renderer::Create(rendererSettings, error);
    auto font = Font::Load(Font::DefaultPath, 48, error);
    if (!renderer || !font) {
        state.SkipWithError(error.c_str());
        return;
    }
    ui::Canvas canvas;
    BuildScreen(canvas, renderer->GetBuiltinSprites());
    std::vector<glm::mat4> worlds;
    for (int i = 0; i < 500; ++i)
        worlds.push_back(glm::scale(glm::translate(glm::mat4(1), {(i % 25) * 1.2f - 15, 1, (i / 25) * 1.5f}),
                                    glm::vec3(0.6f)));
    std::uint8_t pixel[4];
    for (auto _ : state) {
        renderer->BeginFrame({1080, 1920});
        renderer->SetCamera(CameraView::LookAt({0, 22, -16}, {0, 0, 12}, 60));
        renderer->DrawMesh(MeshKind::Plane, glm::scale(glm::mat4(1), {4, 1, 4}), {0.85f, 0.9f, 0.95f, 1});
        for (int i = 0; i < 500; ++i)
            renderer->DrawMesh(MeshKind::Capsule, worlds[i], {0.95f, 0.4f, 0.3f, 1});
        canvas.Draw(renderer->GetOverlay(), font.get());
        renderer->EndFrame();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel); // wait for the frame
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["draw_calls"] = renderer->GetStats().DrawCalls;
    // BX_BENCH_CAPTURE=FILE.png keeps a picture of the benchmarked frame for a look.
    if (const char* capture = std::getenv("BX_BENCH_CAPTURE"); capture && state.range(0) > 0)
        if (!renderer->Capture(capture, error)) std::fprintf(stderr, "%s\n", error.c_str());
    font->GetAtlas().ReleaseGpu();
}
BENCHMARK(BM_Frame500Capsules)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
