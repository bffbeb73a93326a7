// Draws real frames through an off-screen (hidden-window) OpenGL context. scripts/test runs ctest
// under Xvfb when there is no display.

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// Counting replacement of the global allocator: the renderer must not allocate per frame.
#if !defined(__SANITIZE_ADDRESS__)
#define BX_COUNTS_ALLOCATIONS 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

using namespace platform::render;
namespace ui = platform::ui;

namespace {

constexpr glm::ivec2 Size{360, 640};

} // namespace

// Outside the anonymous namespace: the tests derive from it, also in unity builds.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSettings settings;
        settings.Hidden = true;
        settings.DisplaySize = Size;
        std::string error;
        _window = Window::Create(settings, error);
        if (!_window) {
            const char* display = std::getenv("DISPLAY");
            if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display: " << error;
            FAIL() << error;
        }
        _renderer = Renderer::Create({}, error);
        ASSERT_TRUE(_renderer) << error;
        _font = Font::Load(Font::DefaultPath, 48, error);
        ASSERT_TRUE(_font) << error;
    }
    void TearDown() override {
        if (_font) _font->GetAtlas().ReleaseGpu();
        _renderer.reset();
        _window.reset();
    }

    glm::u8vec4 Pixel(const std::vector<std::uint8_t>& rgba, int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * Size.x + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Font> _font;
};

namespace {

// A red box in front of the camera, a UI panel along the bottom with a green button and a label.
struct SmallScene {
    ui::Canvas Canvas;
    ui::Image* Panel;
    ui::Button* Play;

    explicit SmallScene(BuiltinSprites& sprites) {
        Panel = &Canvas.Create<ui::Image>(nullptr, "panel");
        Panel->Layout = ui::RectTransform::Anchored({0.5f, 0}, {1080, 480});
        Panel->Layout.Pivot = {0.5f, 0};
        Panel->Color = {0.1f, 0.1f, 0.45f, 1};
        Play = &Canvas.Create<ui::Button>(Panel, "play");
        Play->Layout = ui::RectTransform::Anchored({0.5f, 0.5f}, {600, 200});
        Play->SpriteRef = &sprites.GetRounded();
        Play->Type = ImageType::Sliced;
        Play->Color = {0.1f, 0.85f, 0.2f, 1};
        auto& label = Canvas.Create<ui::Text>(Play, "label", "PLAY");
        label.Layout = ui::RectTransform::Stretch();
        label.FontSize = 110;
        Canvas.Layout(Size);
    }
};

void DrawScene(Renderer& r, SmallScene& scene, Font& font) {
    r.BeginFrame(Size);
    r.SetCamera(CameraView::LookAt({0, 3, -8}, {0, 0.5f, 0}, 50));
    r.DrawMesh(MeshKind::Box, glm::scale(glm::translate(glm::mat4(1), {0, 0.5f, 0}), glm::vec3(2.5f)),
               {0.9f, 0.1f, 0.1f, 1});
    scene.Canvas.Draw(r.GetOverlay(), &font);
    r.EndFrame();
}

} // namespace

TEST_F(RendererTest, SceneAndUiAreDrawnWhereTheyBelong) {
    SmallScene scene(_renderer->GetBuiltinSprites());
    DrawScene(*_renderer, scene, *_font);
    std::vector<std::uint8_t> rgba;
    _renderer->ReadPixels(rgba);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(Size.x * Size.y * 4));

    // Where the box projects: lit red.
    const glm::vec3 boxOnScreen = _renderer->GetCamera().WorldToScreenPoint({0, 0.5f, 0}, Size);
    const auto box = Pixel(rgba, static_cast<int>(boxOnScreen.x), static_cast<int>(boxOnScreen.y));
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 80);
    EXPECT_LT(box.b, 80);
    // The background is a gradient: the top differs from just above the panel.
    const auto top = Pixel(rgba, 10, Size.y - 5), low = Pixel(rgba, 10, 170);
    EXPECT_GT(top.b, 150);
    EXPECT_NE(top, low);
    // The panel fills the bottom quarter (480 of 1920 reference units).
    const auto panel = Pixel(rgba, 20, 20);
    EXPECT_NEAR(panel.r, 0.1f * 255, 3);
    EXPECT_NEAR(panel.b, 0.45f * 255, 3);
    EXPECT_NE(Pixel(rgba, 20, 165), panel); // above the top edge at 480 / 3 = 160 px
    // The button in the middle of the panel: green, with the white label on it.
    const auto button = Pixel(rgba, Size.x / 2 - 70, 60 + 20);
    EXPECT_GT(button.g, 180);
    EXPECT_LT(button.r, 60);
    int white = 0;
    for (int x = Size.x / 2 - 60; x < Size.x / 2 + 60; ++x)
        for (int y = 50; y < 70; ++y)
            if (const auto p = Pixel(rgba, x, y); p.r > 200 && p.g > 200 && p.b > 200) ++white;
    EXPECT_GT(white, 50);

    // The pressed look darkens the button.
    scene.Play->OnPointer({ui::PointerEventKind::Down, {180, 60}, {180, 60}});
    DrawScene(*_renderer, scene, *_font);
    _renderer->ReadPixels(rgba);
    EXPECT_LT(Pixel(rgba, Size.x / 2 - 70, 80).g, button.g - 20);
}

TEST_F(RendererTest, CaptureWritesTheFrameAsPng) {
    SmallScene scene(_renderer->GetBuiltinSprites());
    DrawScene(*_renderer, scene, *_font);
    const std::string path = ::testing::TempDir() + "/bx_capture.png";
    std::string error;
    ASSERT_TRUE(_renderer->Capture(path, error)) << error;
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, Size.x);
    EXPECT_EQ(h, Size.y);
    std::vector<std::uint8_t> rgba;
    _renderer->ReadPixels(rgba);
    // PNG row 0 is the top; GL row 0 is the bottom.
    const std::size_t pngTop = 5 * 4, glTop = (static_cast<std::size_t>(Size.y - 1) * Size.x + 5) * 4;
    EXPECT_EQ(png[pngTop], rgba[glTop]);
    EXPECT_EQ(png[pngTop + 2], rgba[glTop + 2]);
    stbi_image_free(png);

    EXPECT_FALSE(_renderer->Capture("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

TEST_F(RendererTest, ManyInstancesAndAUiScreenTakeAHandfulOfCallsAndNoAllocations) {
    SmallScene scene(_renderer->GetBuiltinSprites());
    for (int i = 0; i < 12; ++i) {
        auto& chip = scene.Canvas.Create<ui::Image>(nullptr);
        chip.Layout = ui::RectTransform::Anchored({0.1f + 0.07f * i, 0.9f}, {60, 60});
        chip.SpriteRef = &_renderer->GetBuiltinSprites().GetDisc();
        auto& number = scene.Canvas.Create<ui::Text>(&chip, "n", std::to_string(i));
        number.Layout = ui::RectTransform::Stretch();
    }
    scene.Canvas.Layout(Size);
    ParticleSettings confetti;
    confetti.Bursts = {{0, 100}};
    confetti.StartLifetime = 5;
    ParticleSimulation particles(confetti);
    particles.Play();
    particles.Update(0.01f, {0, 1, 0});

    auto frame = [&] {
        _renderer->BeginFrame(Size);
        _renderer->SetCamera(CameraView::LookAt({0, 20, -20}, {0, 0, 5}));
        for (int i = 0; i < 600; ++i) {
            const MeshKind kind = i % 3 == 0   ? MeshKind::Capsule
                                  : i % 3 == 1 ? MeshKind::Sphere
                                               : MeshKind::Box;
            const glm::mat4 world = glm::translate(glm::mat4(1), {(i % 30) - 15.0f, 0.5f, (i / 30) * 1.5f});
            _renderer->DrawMesh(kind, world, {0.2f + (i % 5) * 0.1f, 0.5f, 0.8f, 1});
        }
        _renderer->DrawParticles(particles);
        _renderer->DrawSprite(_renderer->GetBuiltinSprites().GetDisc(), glm::mat4(1), glm::vec4(1));
        _renderer->DrawText3D(*_font, "12", 1.0f, glm::translate(glm::mat4(1), {0, 3, 0}), glm::vec4(1));
        scene.Canvas.Draw(_renderer->GetOverlay(), _font.get());
        _renderer->EndFrame();
    };
    for (int i = 0; i < 3; ++i)
        frame(); // warm up: lists reach their capacity
    const long before = allocations.load();
    frame();
    frame();
#ifdef BX_COUNTS_ALLOCATIONS
    EXPECT_EQ(allocations.load() - before, 0);
#else
    (void)before;
#endif
    const FrameStats& stats = _renderer->GetStats();
    EXPECT_EQ(stats.MeshInstances, 600);
    // background + 3 meshes + world quads (atlas, font) + overlay (white, atlas, font...)
    EXPECT_LE(stats.DrawCalls, 12) << "draw calls";
    EXPECT_GE(stats.Quads, 100);
}
