// Every screen of the game on real phone displays: once shown, each visible panel under a screen's
// safe-area object lies inside the safe area, and nothing drawn leaves the display. This is what a
// canvas scaled for a 1080 x 1920 layout must keep on taller, smaller, larger and sideways displays.

#include "frame/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/ecs/World.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiComponents.h"
#include "platform/ui/components/UiSystem.h"
#include "support/HeadlessEngine.h"
#include "ui/ECSUIScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace scene = platform::scene;
namespace uic = platform::ui::components;
using platform::ui::Rect;

struct Phone {
    const char* Name;
    glm::ivec2 Size;
    Rect Safe; ///< fractions of the display: notch, rounded corners, home bar
};

const Phone Phones[] = {
    {"720x1280", {720, 1280}, {0.0f, 0.0f, 1.0f, 0.96f}},
    {"1080x1920", {1080, 1920}, {0.0f, 0.0f, 1.0f, 1.0f}},
    {"1080x2340", {1080, 2340}, {0.0f, 0.02f, 1.0f, 0.94f}},
    {"1080x2400", {1080, 2400}, {0.0f, 0.02f, 1.0f, 0.94f}},
    {"1080x2520", {1080, 2520}, {0.0f, 0.02f, 1.0f, 0.94f}},
    {"1170x2532", {1170, 2532}, {0.0f, 102.0f / 2532, 1.0f, 2328.0f / 2532}},
    {"1440x3200", {1440, 3200}, {0.0f, 0.03f, 1.0f, 0.93f}},
    {"1536x2048", {1536, 2048}, {0.0f, 0.0f, 1.0f, 1.0f}},
    {"1920x1080 landscape", {1920, 1080}, {0.0f, 0.0f, 1.0f, 1.0f}},
    {"2400x1080 landscape", {2400, 1080}, {0.05f, 0.0f, 0.9f, 1.0f}},
};

const char* const Screens[] = {"screens/TapToStartScreen.json", "screens/PlayScreen.json",
                               "screens/RoundCompletedScreen.json", "screens/RoundFailedScreen.json"};

bool IsDrawn(const scene::GameObject& o) {
    auto enabled = [](const scene::Component* c) { return c && c->IsEnabled(); };
    return enabled(o.TryGetComponent<uic::Image>()) || enabled(o.TryGetComponent<uic::Text>());
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f; // rounding of the anchors
    return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack &&
           inner.X + inner.Width <= outer.X + outer.Width + slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + slack;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " + std::to_string(r.Width) + " x " +
           std::to_string(r.Height) + ")";
}

// Checks every drawn object of the subtree; `safe` applies below the safe-area object. Returns how
// many drawn objects with an area it saw, so a layout that never ran cannot pass.
int Check(const scene::GameObject& o, const Rect& display, const Rect* safe, const std::string& where) {
    const std::string path = where + "/" + o.GetName();
    if (!o.IsActiveSelf()) return 0;
    int seen = 0;
    if (const auto* rt = o.TryGetComponent<uic::RectTransform>(); rt && IsDrawn(o)) {
        const Rect& r = rt->GetScreenRect();
        seen += r.Width > 0 && r.Height > 0;
        EXPECT_TRUE(Inside(r, display)) << path << " " << Describe(r) << " leaves the display";
        if (safe) {
            EXPECT_TRUE(Inside(r, *safe)) << path << " " << Describe(r) << " leaves the safe area";
        }
    }
    for (const scene::Transform* c : o.GetTransform().GetChildren())
        seen += Check(c->GetGameObject(), display, safe, path);
    return seen;
}

TEST(ScreensOnPhonesTests, EveryPanelOfEveryScreenStaysInsideTheSafeArea) {
    for (const Phone& phone : Phones) {
        SCOPED_TRACE(phone.Name);
        support::HeadlessEngine engine({.RegisterTypes = game::RegisterAllTypes});
        const float w = static_cast<float>(phone.Size.x), h = static_cast<float>(phone.Size.y);
        const Rect safe{phone.Safe.X * w, phone.Safe.Y * h, phone.Safe.Width * w, phone.Safe.Height * h};
        uic::PresentationOptions options;
        options.Window = std::to_string(phone.Size.x) + "x" + std::to_string(phone.Size.y);
        options.SafeArea = std::to_string(static_cast<int>(safe.X)) + "," +
                           std::to_string(static_cast<int>(safe.Y)) + "," +
                           std::to_string(static_cast<int>(safe.Width)) + "," +
                           std::to_string(static_cast<int>(safe.Height));
        uic::AddPresentation(engine.GetEngine(), options, false);
        engine.GetEngine().AddSubsystem(
            std::make_unique<platform::anim::AnimationSystem>(engine.GetEngine().GetClock()));
        const Rect usedSafe = engine.GetEngine().GetSubsystem<uic::UiSystem>().GetDisplay().GetSafeArea();

        // The game's UI root: a canvas over the display, the screens made under it.
        scene::Scene& scene = engine.GetScenes().CreateScene("Phone");
        scene::GameObject& root = scene.CreateObject("UI");
        auto& rootRect = root.AddComponent<uic::RectTransform>();
        rootRect.Layout.AnchorMin = {0, 0};
        rootRect.Layout.AnchorMax = {1, 1};
        rootRect.Layout.SizeDelta = {0, 0};
        root.AddComponent<uic::Canvas>();
        root.AddComponent<uic::GraphicRaycaster>();
        ecs::World world;
        std::vector<scene::GameObject*> shown;
        int id = 0;
        for (const char* path : Screens) {
            scene::Prefab& prefab = engine.GetEngine().GetAssets().LoadPrefab(path);
            scene::GameObject& copy = engine.GetScenes().Instantiate(prefab, &root.GetTransform());
            copy.GetComponent<::ui::ECSUIScreen>().Init(world, world.CreateEntity(), id++, 0).Show();
            shown.push_back(&copy);
        }
        engine.Step(90); // every show chain (slides included) has ended

        const Rect display{0, 0, w, h};
        for (scene::GameObject* screen : shown) {
            int panels = 0;
            for (const scene::Transform* c : screen->GetTransform().GetChildren()) {
                const scene::GameObject& child = c->GetGameObject();
                if (child.GetName() == "SafeArea")
                    panels += Check(child, display, &usedSafe, screen->GetName());
                else
                    Check(child, display, nullptr, screen->GetName());
            }
            EXPECT_GE(panels, 2) << screen->GetName() << ": no laid-out panels under its safe area";
        }
    }
}

} // namespace
