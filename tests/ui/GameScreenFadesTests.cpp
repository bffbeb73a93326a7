// The game's own screens and collection, switched along the road of two rounds through the real
// screen switching system and frame loop: each switch fades instead of popping, and in every frame
// between two screens one of them is drawn.

#include "frame/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/ECSUIScreen.h"
#include "ui/UICoreSystemsProvider.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game_screen_fades_test {

namespace scene = platform::scene;
namespace uic = platform::ui::components;

TEST(GameScreenFadesTest, EverySwitchOfARoundFadesWithAScreenDrawnInEveryFrame) {
    support::HeadlessEngine engine({.RegisterTypes = [](scene::TypeRegistry& types) {
        game::RegisterAllTypes(types);
        types.RegisterComponent<uitest::TestHost>("TestHost");
    }});
    uic::PresentationOptions options;
    options.Window = "1080x1920";
    uic::AddPresentation(engine.GetEngine(), options, false);
    engine.GetEngine().AddSubsystem(
        std::make_unique<platform::anim::AnimationSystem>(engine.GetEngine().GetClock()));

    scene::Scene& stage = engine.GetScenes().CreateScene("Stage");
    scene::GameObject& root = stage.CreateObject("UI");
    auto& rect = root.AddComponent<uic::RectTransform>();
    rect.Layout.AnchorMin = {0, 0};
    rect.Layout.AnchorMax = {1, 1};
    root.AddComponent<uic::Canvas>();
    scene::GameObject& host = stage.CreateObject("Host");
    auto& provider = host.AddComponent<ui::UICoreSystemsProvider>();
    provider._uiRoot = scene::Ref<scene::Transform>(&root.GetTransform());
    provider._screens.Set(
        "screens/Screens.json",
        &engine.GetEngine().GetAssets().LoadConfig<ui::ScreensCollection>("screens/Screens.json"));
    auto& testHost = host.AddComponent<uitest::TestHost>();
    testHost._providers = {scene::Ref<scene::Component>(&provider)};
    engine.Step();
    ASSERT_TRUE(testHost.World);

    auto drawn = [&](int id) {
        ecs::World& w = *testHost.World;
        float alpha = 0.0f;
        w.ForEachEntity([&](ecs::Entity e) {
            const auto* s = w.TryGet<ui::UIScreen>(e);
            const auto* screen = s && s->ID == id ? s->Screen.TryGet() : nullptr;
            if (!screen || !screen->GetGameObject().IsActiveInHierarchy()) return;
            if (const auto* canvas = screen->TryGetComponent<uic::Canvas>();
                canvas && canvas->IsActiveAndEnabled())
                alpha = canvas->GetEffectiveAlpha();
        });
        return alpha;
    };
    // The road of a won round and a lost one: tap to start, play, a result, the next level's
    // empty layer while it loads, and tap to start again.
    const int road[] = {0, 1, 2, -100, 0, 1, 3, -100, 0};
    int previous = -100;
    for (int id : road) {
        SCOPED_TRACE("switch to " + std::to_string(id));
        testHost.World->Set(testHost.World->CreateEntity(), ui::ShowScreenTag{0, id});
        engine.Step();
        if (id != -100) {
            EXPECT_LT(drawn(id), 0.5f) << "the screen fades in rather than pops";
        }
        for (int frame = 0; frame < 90; ++frame) {
            const float shown = id == -100 ? 0.0f : drawn(id), leaving = drawn(previous);
            if (id != -100 && previous != -100) { // between two screens
                EXPECT_GT(std::max(shown, leaving), 0.45f) << "frame " << frame << " draws no screen";
            }
            engine.Step();
        }
        if (id != -100) {
            EXPECT_FLOAT_EQ(drawn(id), 1.0f);
        }
        if (previous != -100) {
            EXPECT_FLOAT_EQ(drawn(previous), 0.0f) << "the previous screen is gone";
        }
        previous = id;
    }
}

} // namespace game_screen_fades_test
