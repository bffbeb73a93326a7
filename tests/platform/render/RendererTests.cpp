// Draws real frames through an off-screen (hidden-window) OpenGL context, with the UI of a scene
// file drawn by the UI subsystem as the game draws it. scripts/test runs ctest under Xvfb when there
// is no display.

#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessEngine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

using namespace platform::render;
namespace app = platform::app;
namespace scene = platform::scene;
namespace uic = platform::ui::components;

namespace {

constexpr glm::ivec2 Size{360, 640};

// A UI panel along the bottom with a green button and a label, and a row of numbered chips.
std::string CanvasJson() {
    std::string chips;
    for (int i = 0; i < 12; ++i) {
        const std::string x = std::to_string(0.1f + 0.07f * static_cast<float>(i));
        chips += std::string(i ? ", " : "") + R"({ "name": "Chip", "components": [
            { "type": "RectTransform", "AnchorMin": [)" +
                 x + ", 0.9], \"AnchorMax\": [" + x + R"(, 0.9], "SizeDelta": [60, 60] },
            { "type": "Image", "Sprite": "disc" } ],
          "children": [ { "name": "N", "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0] },
            { "type": "Text", "Text": ")" +
                 std::to_string(i) + R"(" } ] } ] })";
    }
    return R"({ "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GraphicRaycaster" } ],
      "children": [
        { "name": "Panel", "components": [
            { "type": "RectTransform", "AnchorMin": [0.5, 0], "AnchorMax": [0.5, 0], "Pivot": [0.5, 0],
              "SizeDelta": [1080, 480] },
            { "type": "Image", "Color": [0.1, 0.1, 0.45] } ],
          "children": [
            { "name": "Play", "components": [
                { "type": "RectTransform", "SizeDelta": [600, 200] },
                { "type": "Image", "Sprite": "rounded", "Type": 1, "Color": [0.1, 0.85, 0.2] },
                { "type": "Button" } ],
              "children": [
                { "name": "Label", "components": [
                    { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0] },
                    { "type": "Text", "Text": "PLAY", "FontSize": 110 } ] } ] } ] },
        { "name": "Chips", "active": false, "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0] } ],
          "children": [ )" +
           chips + R"( ] } ] } ] })";
}

} // namespace

// Outside the anonymous namespace: the tests derive from it, also in unity builds.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        _assets.WriteBuildList({{"Ui", "scenes/Ui.json"}});
        _assets.Write("scenes/Ui.json", CanvasJson());
        app::EngineSettings settings;
        settings.AssetsRoot = _assets.GetRoot();
        _engine = std::make_unique<app::Engine>(settings);
        components::RegisterRenderTypes(_engine->GetTypes());
        uic::RegisterUiTypes(_engine->GetTypes());
        uic::PresentationOptions options;
        options.Window = std::to_string(Size.x) + "x" + std::to_string(Size.y);
        // A screenshot far ahead is what makes a headless run open its off-screen context.
        options.Screenshots = {"100000:" + (_assets.GetRoot() / "never.png").string()};
        uic::AddPresentation(*_engine, options, false);
        auto& render = _engine->GetSubsystem<components::RenderSystem>();
        if (!render.HasGpu()) {
            const char* display = std::getenv("DISPLAY");
            if (display == nullptr || *display == '\0')
                GTEST_SKIP() << "no display for an off-screen context";
            FAIL() << "no off-screen context although there is a display";
        }
        _engine->Start(0);
        _renderer = render.TryGetRenderer();
        _font = render.TryGetDefaultFont();
        ASSERT_NE(_font, nullptr);
        _ui = &_engine->GetSubsystem<uic::UiSystem>();
    }
    void TearDown() override { _engine.reset(); }

    scene::GameObject& Find(std::string_view path) {
        scene::GameObject* o = _engine->GetScenes().GetActiveScene().TryFindRoot("Canvas");
        for (std::size_t at = 0; o && at < path.size();) {
            const std::size_t slash = std::min(path.find('/', at), path.size());
            scene::GameObject* next = nullptr;
            for (scene::Transform* c : o->GetTransform().GetChildren())
                if (c->GetGameObject().GetName() == path.substr(at, slash - at)) next = &c->GetGameObject();
            o = next;
            at = slash + 1;
        }
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }

    // A red box in front of the camera under the canvas.
    void DrawScene() {
        _renderer->BeginFrame(Size);
        _renderer->SetCamera(CameraView::LookAt({0, 3, -8}, {0, 0.5f, 0}, 50));
        _renderer->DrawMesh(MeshKind::Box,
                            glm::scale(glm::translate(glm::mat4(1), {0, 0.5f, 0}), glm::vec3(2.5f)),
                            {0.9f, 0.1f, 0.1f, 1});
        _ui->DrawOverlay(_renderer->GetOverlay(), _font, Size);
        _renderer->EndFrame();
    }

    glm::u8vec4 Pixel(const std::vector<std::uint8_t>& rgba, int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * Size.x + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    support::TempAssets _assets;
    std::unique_ptr<app::Engine> _engine;
    Renderer* _renderer = nullptr;
    Font* _font = nullptr;
    uic::UiSystem* _ui = nullptr;
};

TEST_F(RendererTest, SceneAndUiAreDrawnWhereTheyBelong) {
    DrawScene();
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
    Find("Panel/Play").TryGetComponent<uic::Button>()->OnPointerDown({{180, 60}, {180, 60}});
    DrawScene();
    _renderer->ReadPixels(rgba);
    EXPECT_LT(Pixel(rgba, Size.x / 2 - 70, 80).g, button.g - 20);
}

TEST_F(RendererTest, CaptureWritesTheFrameAsPng) {
    DrawScene();
    const std::string path = (_assets.GetRoot() / "bx_capture.png").string();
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
    Find("Chips").SetActive(true);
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
        _ui->DrawOverlay(_renderer->GetOverlay(), _font, Size);
        _renderer->EndFrame();
    };
    for (int i = 0; i < 3; ++i)
        frame(); // warm up: lists reach their capacity
    support::AllocationCounter allocations;
    frame();
    frame();
    EXPECT_EQ(allocations.Stop(), 0);
    const FrameStats& stats = _renderer->GetStats();
    EXPECT_EQ(stats.MeshInstances, 600);
    // background + 3 meshes + world quads (atlas, font) + overlay (white, atlas, font...)
    EXPECT_LE(stats.DrawCalls, 12) << "draw calls";
    EXPECT_GE(stats.Quads, 100);
}

// The sky is drawn by the direction each pixel looks in, so the theme's horizon stays at eye level
// whatever the camera's pitch, its zenith above and its fog below; a mesh beyond the fog's end is
// the fog's colour. The sun is dimmed to black so only the gradient is read.
TEST_F(RendererTest, TheSkyFollowsTheViewDirectionAndFarMeshesSinkIntoTheFog) {
    RendererSettings& s = _renderer->GetSettings();
    s.SkyTop = {1, 0, 0, 1};
    s.SkyBottom = {0, 1, 0, 1};
    s.FogColor = {0, 0, 1};
    s.LightColor = {0, 0, 0};
    s.FogStart = 10;
    s.FogEnd = 20;
    struct Case {
        glm::vec3 Target;   // from the camera at the origin
        glm::u8vec4 Centre; // what the middle of the picture shows
    } cases[] = {
        {{0, 0, 1}, {0, 255, 0, 255}},  // level: the horizon
        {{0, 3, 1}, {255, 0, 0, 255}},  // far up: the zenith
        {{0, -3, 1}, {0, 0, 255, 255}}, // down with no ground: the fog
    };
    std::vector<std::uint8_t> rgba;
    for (const Case& c : cases) {
        _renderer->BeginFrame(Size);
        _renderer->SetCamera(CameraView::LookAt({0, 0, 0}, c.Target, 50));
        _renderer->EndFrame();
        _renderer->ReadPixels(rgba);
        const auto p = Pixel(rgba, Size.x / 2, Size.y / 2);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], c.Centre[k], 6)
                << "looking at " << c.Target.x << "," << c.Target.y << "," << c.Target.z;
    }
    // A white box 40 units away, past the fog's end, is the fog's blue.
    _renderer->BeginFrame(Size);
    _renderer->SetCamera(CameraView::LookAt({0, 0, 0}, {0, 0, 1}, 50));
    _renderer->DrawMesh(MeshKind::Box, glm::scale(glm::translate(glm::mat4(1), {0, 0, 40}), glm::vec3(10)),
                        {1, 1, 1, 1});
    _renderer->EndFrame();
    _renderer->ReadPixels(rgba);
    const auto fogged = Pixel(rgba, Size.x / 2, Size.y / 2);
    EXPECT_LT(fogged.r, 8);
    EXPECT_LT(fogged.g, 8);
    EXPECT_GT(fogged.b, 245);
}
