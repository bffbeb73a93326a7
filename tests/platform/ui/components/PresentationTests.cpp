// The window, renderer, UI and input subsystems through the real frame loop: a scene file with a
// camera, a capsule, a canvas with a panel and a button, driven by an input script only.

#include "platform/app/Engine.h"
#include "platform/input/components/InputSystem.h"
#include "platform/log/LogRecorder.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/physics/components/RegisterPhysicsTypes.h"
#include "platform/physics/components/SphereCollider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/components/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "support/AllocationCounter.h"
#include "support/TraceCapture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Counts clicks raised through a button's OnClick event in the scene file.
class ClickCounter final : public scene::Component {
public:
    // Starts at zero with each new engine, because the component is created again when the scene
    // loads.
    int Clicks = 0;
    void Count() { ++Clicks; }
    // The scene file binds to this method by the string "Count" in the OnClick entry of the Play
    // button, so the two must be renamed together.
    static void Methods(scene::MethodList& m) { m.Add("Count", &ClickCounter::Count); }
};

// A 3D object's pointer hooks.
class PointerProbe final : public scene::Component {
public:
    // Counted apart so that a test can catch the moment when a press has arrived but the click,
    // which needs the release, has not.
    int Downs = 0, Ups = 0, Clicks = 0;
    void OnPointerDown(const scene::PointerEventData&) override { ++Downs; }
    void OnPointerUp(const scene::PointerEventData&) override { ++Ups; }
    void OnPointerClick(const scene::PointerEventData&) override { ++Clicks; }
};

// The tests rely on these values. OnClick targets id 7, the Counter object. The button is 600 x
// 200 units centred in a panel 480 units tall; at one third scale that is 200 x 66.7 pixels around
// (180, 80), so x runs from 80 to 280 and y from about 47 to 113.
const char* SceneJson = R"({
  "objects": [
    { "id": 1, "name": "Main Camera", "tag": "MainCamera",
      "transform": { "position": [0, 3, -8], "rotation": [15, 0, 0] },
      "components": [ { "type": "Camera", "FieldOfView": 50 } ] },
    { "id": 2, "name": "Enemy", "transform": { "position": [0, 1, 0] },
      "components": [
        { "type": "SkinnedMeshRenderer", "Material": { "Color": [0.9, 0.15, 0.1] } },
        { "type": "PointerProbe" } ] },
    { "id": 3, "name": "Confetti", "components": [
        { "type": "ParticleSystem", "PlayOnAwake": false, "StartLifetime": 0.5, "Duration": 0.2,
          "Bursts": [ { "Time": 0, "Count": 25 } ] } ] },
    { "id": 4, "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "GraphicRaycaster" } ],
      "children": [
        { "id": 5, "name": "Panel", "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0],
              "SizeDelta": [0, 480] },
            { "type": "Image", "Color": [0.1, 0.1, 0.45] } ],
          "children": [
            { "id": 6, "name": "Play", "components": [
                { "type": "RectTransform", "SizeDelta": [600, 200] },
                { "type": "Image", "Sprite": "rounded", "Type": 1, "Color": [0.1, 0.85, 0.2] },
                { "type": "Button", "OnClick": [ { "target": 7, "method": "Count" } ] } ],
              "children": [
                { "id": 8, "name": "Label", "components": [
                    { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0] },
                    { "type": "Text", "Text": "PLAY", "FontSize": 110 } ] } ] } ] },
        { "id": 7, "name": "Counter", "components": [ { "type": "ClickCounter" } ] } ] }
  ]
})";

} // namespace

// Outside the anonymous namespace: the tests derive from it, also in unity builds.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Within one process the tests run in turn and TearDown removes the folder between them.
        _root = fs::path(::testing::TempDir()) / ("bx_presentation_" + std::to_string(::getpid()));
        fs::create_directories(_root / "scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before an engine reads it. The scene path is relative to _root, which Start
        // passes as the assets root.
        std::ofstream(_root / "build.json")
            << R"({"scenes": [{"name": "Test", "path": "scenes/Test.json"}]})";
        std::ofstream(_root / "scenes/Test.json") << SceneJson;
    }
    void TearDown() override {
        // The engine goes first, so that nothing it owns is still using the folder when it is
        // deleted. A test that was skipped before Start has no engine, and the reset then does
        // nothing.
        _engine.reset();
        fs::remove_all(_root);
    }

    // Builds a fresh engine on the files from SetUp and loads the scene. The options come by
    // value, so setting the window here leaves the caller's copy alone.
    void Start(ui::components::PresentationOptions options) {
        app::EngineSettings settings;
        settings.AssetsRoot = _root;
        _engine = std::make_unique<app::Engine>(settings);
        // The scene file names its component types as strings, so all of them have to be
        // registered before Start(0) loads it.
        render::components::RegisterRenderTypes(_engine->GetTypes());
        ui::components::RegisterUiTypes(_engine->GetTypes());
        _engine->GetTypes().RegisterComponent<ClickCounter>("ClickCounter");
        _engine->GetTypes().RegisterComponent<PointerProbe>("PointerProbe");
        // One third of the 1080 x 1920 layout in both directions. The pixel positions in the tests
        // below depend on this size.
        options.Window = "360x640";
        ui::components::AddPresentation(*_engine, options, false);
        // The physics ray cast stands in here as a sphere of radius 1 around the enemy.
        _engine->GetSubsystem<ui::components::UiSystem>().SetWorldRaycaster(
            [this](const render::Ray& ray) -> scene::GameObject* {
                // Looked up on each cast rather than kept, so the lambda holds no pointer into a
                // scene.
                scene::GameObject* enemy = Find("Enemy");
                const glm::vec3 to = enemy->GetTransform().GetPosition() - ray.Origin;
                // Distance along the ray to the point nearest the enemy's centre; this needs a
                // direction of unit length. A value of zero or less means the enemy is not in
                // front of the ray.
                const float along = glm::dot(to, ray.Direction);
                // By Pythagoras the left side is the squared distance from the centre to the ray,
                // compared with the squared radius 1. With to = (0.6, 0, 8) and direction (0, 0,
                // 1), along is 8 and 64.36 - 64 = 0.36, a hit; with x = 1.2 it is 1.44, a miss.
                return along > 0 && glm::dot(to, to) - along * along <= 1.0f ? enemy : nullptr;
            });
        _engine->Start(0);
    }

    // Searches the active scene depth first, a parent before its children, and returns the first
    // match, or null when no object has the name. Inactive objects are not filtered out.
    scene::GameObject* Find(std::string_view name) const {
        // A lambda cannot refer to itself by name while its own type is being deduced, so it
        // receives itself as `self`. The recursion also needs the return type written out.
        auto find = [&](scene::GameObject& o, auto& self) -> scene::GameObject* {
            if (o.GetName() == name) return &o;
            for (scene::Transform* c : o.GetTransform().GetChildren())
                if (auto* hit = self(c->GetGameObject(), self)) return hit;
            return nullptr;
        };
        for (scene::GameObject* r : _engine->GetScenes().GetActiveScene().GetRootObjects())
            if (auto* hit = find(*r, find)) return hit;
        return nullptr;
    }

    // Uses one fixed file name, so a second call in the same test replaces the first script. The
    // file lives in _root and is gone after TearDown.
    std::string WriteScript(const std::string& text) {
        const fs::path path = _root / "input.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path _root;
    // Null until Start. Tests that need two runs reset it in between, which makes pointers
    // obtained through Find invalid.
    std::unique_ptr<app::Engine> _engine;
};

namespace {} // namespace

// Runs the scene twice: once to learn where the enemy appears on screen, then with a script that
// taps there. The script holds five gestures with idle frames between them, and the counters show
// which of them got through.
TEST_F(PresentationTest, ScriptedTapsReachTheButtonAndTheWorldButNotThroughThePanel) {
    // Where the enemy is drawn, from a first run of the same scene.
    Start({});
    _engine->Step();
    const glm::vec3 enemy = _engine->GetSubsystem<render::components::RenderSystem>()
                                .TryGetMainCamera()
                                ->GetView()
                                .WorldToScreenPoint({0, 1, 0}, {360, 640});
    // The panel ends at y = 160. If the enemy were drawn lower, the panel would swallow the tap
    // and the later failures would mislead, so the test stops here.
    ASSERT_GT(enemy.y, 200.0f); // above the panel
    const std::string tapEnemy = std::to_string(enemy.x) + " " + std::to_string(enemy.y);
    // The measuring run ends before the trace capture is created, so its events cannot mix with
    // those of the scripted run.
    _engine.reset();

    ui::components::PresentationOptions options;
    // Display 360x640: the panel covers y < 160, the button spans 80..280 x 47..113.
    options.InputScript = WriteScript("2f press 180 80\n3f release 182 82\n" // click the button
                                      "5f press " +
                                      tapEnemy + "\n6f release " + tapEnemy +
                                      "\n"                                 // tap the enemy
                                      "8f press 20 20\n9f release 20 20\n" // the plain panel blocks
                                      "11f press 180 80\n12f move 180 600\n13f release 180 600\n" // drag off
                                      "15f press 180 600\n16f release 180 600\n");                // empty sky
    support::TraceCapture trace;
    Start(options);
    auto* counter = Find("Counter")->TryGetComponent<ClickCounter>();
    auto* probe = Find("Enemy")->TryGetComponent<PointerProbe>();
    auto* button = Find("Play")->TryGetComponent<ui::components::Button>();
    // Frames 0 to 17, one more than the last scripted command at frame 16. The checks inside the
    // loop look at the state right after the step that handled the command.
    for (int frame = 0; frame < 18; ++frame) {
        _engine->Step();
        SCOPED_TRACE(frame);
        if (frame == 2) {
            EXPECT_TRUE(button->IsPressed());
            EXPECT_EQ(counter->Clicks, 0);
        }
        if (frame == 3) {
            EXPECT_FALSE(button->IsPressed());
            EXPECT_EQ(counter->Clicks, 1);
        }
        if (frame == 5) {
            // The press on the enemy was handled in this step, but its release comes at frame 6,
            // so no click may have been raised yet.
            EXPECT_EQ(probe->Downs, 1);
            EXPECT_EQ(probe->Clicks, 0);
        }
    }
    EXPECT_EQ(counter->Clicks, 1); // the drag off the button did not click
    // A second witness beside the counter: the trace must show the one click, on the right object
    // and in the frame of the release.
    const auto clicks = trace.Events("click");
    ASSERT_EQ(clicks.size(), 1u);
    // The fallback values "" and -1 differ from what is expected, so an event without the field
    // fails the check.
    EXPECT_EQ(clicks[0].value("object", ""), "Play");
    EXPECT_EQ(clicks[0].value("frame", -1), 3);
    EXPECT_EQ(probe->Downs, 1); // neither the panel nor the sky reached the enemy
    EXPECT_EQ(probe->Ups, 1);
    EXPECT_EQ(probe->Clicks, 1);
}

TEST_F(PresentationTest, ParticlesLiveTheirLifetimeHeadless) {
    Start({});
    auto* confetti = Find("Confetti")->TryGetComponent<render::components::ParticleSystem>();
    // The scene sets PlayOnAwake to false, so nothing may be emitted before Play is called.
    EXPECT_FALSE(confetti->IsPlaying());
    confetti->Play();
    _engine->Step();
    EXPECT_TRUE(confetti->IsPlaying());
    // The burst sits at time 0, so the first step already emits all 25 particles.
    EXPECT_EQ(confetti->GetParticleCount(), 25);
    // With the step above this makes 41 steps. Both the 0.2 s duration and the 0.5 s life of the
    // particles born at the start are over by then.
    for (int i = 0; i < 40; ++i)
        _engine->Step(); // 0.67 s > the 0.5 s lifetime
    EXPECT_FALSE(confetti->IsPlaying());
    EXPECT_FALSE(_engine->GetSubsystem<render::components::RenderSystem>().HasGpu()); // headless: no context
}

TEST_F(PresentationTest, HeadlessScreenshotShowsTheSceneAndTheUi) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display for an off-screen context";
    ui::components::PresentationOptions options;
    const std::string shot = (_root / "shot.png").string();
    // The entry reads as frame, colon, path. The five steps below go past frame 3, so the file
    // exists when it is loaded.
    options.Screenshots = {"3:" + shot};
    Start(options);
    for (int frame = 0; frame < 5; ++frame)
        _engine->Step();
    int w = 0, h = 0, n = 0;
    // The last argument forces four channels whatever the file holds, and the pixel lookup below
    // counts on that stride of 4.
    stbi_uc* png = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << shot;
    ASSERT_EQ(w, 360);
    ASSERT_EQ(h, 640);
    auto at = [&](int x, int yFromBottom) {
        // The image is stored from the top row down while the test counts y from the bottom, hence
        // h - 1 - y. For (20, 20) that is row 619, so the offset is (619 * 360 + 20) * 4 = 891440.
        const stbi_uc* p = png + (static_cast<std::size_t>(h - 1 - yFromBottom) * w + x) * 4;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    auto& render = _engine->GetSubsystem<render::components::RenderSystem>();
    const glm::vec3 enemy = render.TryGetMainCamera()->GetView().WorldToScreenPoint({0, 1, 0}, {360, 640});
    const glm::ivec3 body = at(static_cast<int>(enemy.x), static_cast<int>(enemy.y));
    // The material is (0.9, 0.15, 0.1) but the body is shaded, so the bounds only ask for clearly
    // red.
    EXPECT_GT(body.r, 120);
    EXPECT_LT(body.g, 90);
    // The button sample is at mid-height, 30 pixels in from its left edge at x = 80; the panel
    // sample is well outside the button.
    const glm::ivec3 button = at(110, 80), panel = at(20, 20);
    EXPECT_GT(button.g, 150);
    EXPECT_LT(button.r, 80);
    // The panel's blue is 0.45, and 0.45 * 255 = 114.75, which rounds to 115.
    EXPECT_NEAR(panel.b, 115, 4);
    stbi_image_free(png);
}

TEST_F(PresentationTest, ABadInputScriptNamesTheFileAndLine) {
    ui::components::PresentationOptions options;
    // The first line is valid, so the error has to carry the number of the failing line and not
    // just the first.
    options.InputScript = WriteScript("0 press 1 2\n0.5 hop 3 4\n");
    try {
        Start(options);
        // FAIL records the failure and returns without throwing, so the handler below does not
        // catch it.
        FAIL() << "expected a load error";
    } catch (const scene::LoadException& e) {
        EXPECT_EQ(e.GetError().File, options.InputScript);
        EXPECT_EQ(e.GetError().Message, "line 2: unknown command 'hop'");
    }
}

TEST_F(PresentationTest, SafeAreaAndDisplayComeFromTheOptions) {
    ui::components::PresentationOptions options;
    // The order is x, y, width, height, so the area reaches from y = 40 to y = 600.
    options.SafeArea = "0,40,360,560";
    Start(options);
    _engine->Step();
    ui::Display& display = _engine->GetSubsystem<ui::components::UiSystem>().GetDisplay();
    EXPECT_EQ(display.GetWidth(), 360);
    EXPECT_EQ(display.GetHeight(), 640);
    EXPECT_EQ(display.GetOrientation(), ui::ScreenOrientation::Portrait);
    EXPECT_EQ(display.GetSafeArea(), (ui::Rect{0, 40, 360, 560}));
    // The panel is laid out from the 1080 x 1920 reference: a third of 480 units tall.
    const auto* panel = Find("Panel")->TryGetComponent<ui::components::RectTransform>();
    EXPECT_EQ(panel->GetScreenRect(), (ui::Rect{0, 0, 360, 160}));
}

TEST_F(PresentationTest, ACaptureAskedForDuringAFrameIsWrittenAtItsEnd) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display for an off-screen context";
    ui::components::PresentationOptions options;
    // Frame 1000 is never reached in three steps, so this entry writes no file and does not
    // disturb the count below.
    options.Screenshots = {"1000:" + (_root / "never.png").string()}; // opens the off-screen context
    Start(options);
    auto& render = _engine->GetSubsystem<render::components::RenderSystem>();
    ASSERT_TRUE(render.HasGpu());
    _engine->Step();
    const std::string path = (_root / "hotkey.png").string();
    // Asked for between two steps, so it is the next step that draws the frame and writes the
    // file.
    render.RequestCapture(path);
    _engine->Step();
    ASSERT_EQ(render.GetWrittenScreenshots().size(), 1u);
    EXPECT_EQ(render.GetWrittenScreenshots()[0], path);
    EXPECT_TRUE(fs::exists(path));
    _engine->Step();
    EXPECT_EQ(render.GetWrittenScreenshots().size(), 1u); // once, not every frame
}

TEST_F(PresentationTest, DrawingAWarmFrameAllocatesNothing) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display for an off-screen context";
    ui::components::PresentationOptions options;
    options.Screenshots = {"1000:" + (_root / "never.png").string()};
    Start(options);
    // Three steps are about 0.05 s, well within the 0.5 s lifetime, so live particles are part of
    // the frames that are measured.
    Find("Confetti")->TryGetComponent<render::components::ParticleSystem>()->Play();
    for (int i = 0; i < 3; ++i)
        _engine->Step();
    auto& render = _engine->GetSubsystem<render::components::RenderSystem>();
    render.DrawFrame(); // warm: every list has its capacity
    // Created after the warm-up, and followed by DrawFrame rather than Step, so the count covers
    // drawing and not the rest of the frame loop.
    support::AllocationCounter allocations;
    render.DrawFrame();
    render.DrawFrame();
    EXPECT_EQ(allocations.Stop(), 0);
    // An upper bound, so drawing in fewer calls also passes.
    EXPECT_LE(render.TryGetRenderer()->GetStats().DrawCalls, 6);
}

TEST_F(PresentationTest, TheMainCameraTakesTheLiveVirtualCamera) {
    Start({});
    scene::Scene& scene = _engine->GetScenes().GetActiveScene();
    scene::GameObject& a = scene.CreateObject("VcamA");
    // This camera follows nothing, so the main camera takes over its own position, within a single
    // step.
    a.GetTransform().SetPosition({5, 5, -5});
    a.AddComponent<render::components::VirtualCamera>();
    _engine->Step();
    scene::Transform& camera = Find("Main Camera")->GetTransform();
    EXPECT_EQ(camera.GetPosition(), glm::vec3(5, 5, -5));

    scene::GameObject& b = scene.CreateObject("VcamB");
    auto& follow = b.AddComponent<render::components::VirtualCamera>();
    scene::Transform& enemy = Find("Enemy")->GetTransform();
    // Must be higher than the priority VcamA has by default, since both cameras are active from
    // here on.
    follow.Priority = 20;
    follow.Follow = &enemy;
    follow.LookAt = &enemy;
    follow.FollowOffset = {0, 4, -6};
    _engine->Step();
    EXPECT_EQ(camera.GetPosition(), enemy.GetPosition() + glm::vec3(0, 4, -6));
    // The camera sits at the enemy plus (0, 4, -6), so looking at the enemy means facing the
    // opposite way, (0, -4, 6). A dot product of 1 between unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(camera.GetForward(), glm::normalize(glm::vec3(0, -4, 6))), 1.0f, 1e-5f);

    enemy.SetPosition({2, 1, 3}); // the camera follows its target
    _engine->Step();
    // (2, 1, 3) + (0, 4, -6) = (2, 5, -3).
    EXPECT_EQ(camera.GetPosition(), glm::vec3(2, 5, -3));

    b.SetActive(false); // back to the other one
    _engine->Step();
    EXPECT_EQ(camera.GetPosition(), glm::vec3(5, 5, -5));
}

TEST_F(PresentationTest, RenderersAndImagesAreColourTargetsForTweens) {
    Start({});
    // The conversion to the interface compiles only while the component derives from it. A missing
    // component stays null through the conversion and is caught by the asserts.
    tween::IColorTarget* body = Find("Enemy")->TryGetComponent<render::components::SkinnedMeshRenderer>();
    tween::IColorTarget* button = Find("Play")->TryGetComponent<ui::components::Image>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(button, nullptr);
    body->SetColor({0.5f, 0.5f, 0.5f, 1});
    // The enemy has a SkinnedMeshRenderer, so this also shows that a lookup by the base type finds
    // the derived component. No step runs in between: the setter acts at once.
    EXPECT_EQ(Find("Enemy")->TryGetComponent<render::components::MeshRenderer>()->GetMaterial().GetColor(),
              glm::vec4(0.5f, 0.5f, 0.5f, 1));
    button->SetColor({1, 0, 0, 1});
    EXPECT_EQ(Find("Play")->TryGetComponent<ui::components::Image>()->Color, (scene::Color{1, 0, 0, 1}));
}

TEST_F(PresentationTest, ATapReachesAColliderThroughThePhysicsRayCast) {
    Start({});
    _engine->Step();
    const glm::vec3 enemy = _engine->GetSubsystem<render::components::RenderSystem>()
                                .TryGetMainCamera()
                                ->GetView()
                                .WorldToScreenPoint({0, 1, 0}, {360, 640});
    const std::string at = std::to_string(enemy.x) + " " + std::to_string(enemy.y);
    _engine.reset();

    ui::components::PresentationOptions options;
    // The second tap, at (30, 600), is above the panel, so it goes on to the world and misses
    // because no collider is there.
    options.InputScript =
        WriteScript("2f press " + at + "\n3f release " + at + "\n5f press 30 600\n6f release 30 600\n");
    app::EngineSettings settings;
    settings.AssetsRoot = _root;
    _engine = std::make_unique<app::Engine>(settings);
    render::components::RegisterRenderTypes(_engine->GetTypes());
    ui::components::RegisterUiTypes(_engine->GetTypes());
    physics::RegisterPhysicsTypes(_engine->GetTypes());
    _engine->GetTypes().RegisterComponent<ClickCounter>("ClickCounter");
    _engine->GetTypes().RegisterComponent<PointerProbe>("PointerProbe");
    options.Window = "360x640";
    ui::components::AddPresentation(*_engine, options, false);
    _engine->AddSubsystem(std::make_unique<physics::PhysicsSystem>());
    // Comes after the presentation and the physics system have been added, as it joins the two.
    ui::components::ConnectWorldPointer(*_engine);
    _engine->Start(0);
    // The scene file gives the enemy no collider, so it is added before the first step.
    Find("Enemy")->AddComponent<physics::SphereCollider>();
    auto* probe = Find("Enemy")->TryGetComponent<PointerProbe>();
    for (int i = 0; i < 8; ++i)
        _engine->Step();
    EXPECT_EQ(probe->Downs, 1); // the tap beside it hit nothing
    EXPECT_EQ(probe->Clicks, 1);
}

TEST_F(PresentationTest, RenderingProblemsGoThroughTheGameLog) {
    log::LogRecorder log; // sees only what goes through the game's log (level, trace)
    Start({});
    auto& mesh = _engine->GetScenes()
                     .GetActiveScene()
                     .CreateObject("Odd")
                     .AddComponent<render::components::MeshRenderer>();
    mesh.Mesh = "Blob";
    // Asking for the kind is what resolves the name: an unknown one falls back to the box and is
    // reported once.
    EXPECT_EQ(mesh.GetMeshKind(), render::MeshKind::Box);
    const auto errors = log.Messages(log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unknown mesh \"Blob\""), std::string::npos) << errors[0];
}
