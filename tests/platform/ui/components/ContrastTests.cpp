// Text contrast: the ratio itself against known values, then every text of the game's real
// screens and of the levels' HUDs, shown and laid out, against what is drawn behind it: the panels under it
// in drawing order, over each colour the 3D scene may show there (the sky and the arena's surfaces). A text
// with an outline is judged against its outline, which is what always surrounds its glyphs.

#include "frame/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/ecs/World.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/components/Contrast.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiComponents.h"
#include "support/HeadlessEngine.h"
#include "ui/ECSUIScreen.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace contrast_test {

namespace scene = platform::scene;
namespace uic = platform::ui::components;
using scene::Color;

TEST(ContrastTest, RatiosMatchTheGuidelinesFigures) {
    struct Case {
        Color A, B;
        float Ratio;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 1, 1, 1}, 21.0f},
        {{1, 1, 1, 1}, {0, 0, 0, 1}, 21.0f},                                     // either order
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 1.0f},                    // equal colours
        {{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, {1, 1, 1, 1}, 4.48f}, // just short of 4.5
        {{1, 0, 0, 1}, {1, 1, 1, 1}, 4.0f},                                      // pure red on white
        {{0, 0, 1, 0.2f}, {1, 1, 1, 1}, 8.59f}, // alpha is not the ratio's business
    };
    for (const Case& c : cases)
        EXPECT_NEAR(uic::ContrastRatio(c.A, c.B), c.Ratio, 0.01f);
    const Color half = uic::Over({0, 0, 0, 0.5f}, {1, 1, 1, 1});
    EXPECT_NEAR(half.R, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(half.A, 1.0f);
}

const char* const GameScreens[] = {"screens/TapToStartScreen.json", "screens/PlayScreen.json",
                                   "screens/RoundCompletedScreen.json", "screens/RoundFailedScreen.json"};

// What the 3D scene can show behind a screen: the sky's two ends and the arena's surfaces as the
// arena is written, and the same in every theme a level may be drawn in (its sky, its fog, every
// surface colour it gives).
std::vector<Color> SceneColors(int& themes) {
    const platform::render::RendererSettings sky;
    std::vector<Color> colors{{sky.SkyTop.r, sky.SkyTop.g, sky.SkyTop.b, 1},
                              {sky.SkyBottom.r, sky.SkyBottom.g, sky.SkyBottom.b, 1}};
    auto rgb = [](const nlohmann::json& c) {
        return Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
    };
    std::ifstream file(std::string(BX_SOURCE_DIR) + "/assets/scenes/Game.json");
    const nlohmann::json game = nlohmann::json::parse(file);
    for (const auto& o : game["objects"])
        if (o.value("name", "") == "Arena")
            for (const auto& part : o.value("children", nlohmann::json::array()))
                for (const auto& c : part.value("components", nlohmann::json::array()))
                    if (c.contains("Material") && c["Material"].contains("Color"))
                        colors.push_back(rgb(c["Material"]["Color"]));
    themes = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BX_SOURCE_DIR) + "/assets/config/themes")) {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::json theme = nlohmann::json::parse(std::ifstream(entry.path()));
        ++themes;
        for (const char* field : {"SkyTop", "SkyHorizon", "FogColor"})
            if (theme.contains(field)) colors.push_back(rgb(theme[field]));
        for (const auto& surface : theme.value("Surfaces", nlohmann::json::array()))
            colors.push_back(rgb(surface["Color"]));
    }
    return colors;
}

struct Drawn {
    const scene::GameObject* Object;
    std::string Path;
};

void Collect(const scene::GameObject& o, const std::string& where, std::vector<Drawn>& out) {
    if (!o.IsActiveSelf()) return;
    const std::string path = where + "/" + o.GetName();
    out.push_back({&o, path});
    for (const scene::Transform* c : o.GetTransform().GetChildren())
        Collect(c->GetGameObject(), path, out);
}

std::string Hex(const Color& c) {
    char text[48];
    std::snprintf(text, sizeof text, "[%.2f, %.2f, %.2f]", c.R, c.G, c.B);
    return text;
}

// Checks every text drawn in `tree` against what lies behind its centre; returns how many it saw.
int CheckTexts(const scene::GameObject& tree, const std::string& file, const std::vector<Color>& scenery) {
    std::vector<Drawn> order;
    Collect(tree, "", order);
    int texts = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto* text = order[i].Object->TryGetComponent<uic::Text>();
        if (!text || !text->IsEnabled() || text->Value.empty() || text->Color.A <= 0.0f) continue;
        ++texts;
        const glm::vec2 centre =
            order[i].Object->GetComponent<uic::RectTransform>().GetScreenRect().GetCenter();
        float worst = 1e9f;
        Color worstBehind;
        for (const Color& world3d : scenery) {
            // Everything drawn earlier that covers the text's centre, in drawing order.
            Color behind = world3d;
            for (std::size_t j = 0; j < i; ++j) {
                const auto* image = order[j].Object->TryGetComponent<uic::Image>();
                const auto* rt = order[j].Object->TryGetComponent<uic::RectTransform>();
                if (!image || !image->IsEnabled() || !rt || !rt->GetScreenRect().Contains(centre)) continue;
                if (image->Sprite == "ring" || image->Sprite == "hand") continue; // mostly see-through
                if (image->Type == 2 && image->FillAmount < 1.0f) continue;       // a bar, partly drawn
                behind = uic::Over(image->Color, behind);
            }
            const Color glyphs = uic::Over(text->Color, behind);
            const Color against =
                text->Outline && text->OutlineWidth > 0.0f ? uic::Over(text->OutlineColor, behind) : behind;
            const float ratio = uic::ContrastRatio(glyphs, against);
            if (ratio < worst) {
                worst = ratio;
                worstBehind = against;
            }
        }
        EXPECT_GE(worst, uic::MinimumTextContrast)
            << file << "#" << order[i].Path << " \"" << text->Value << "\" " << Hex(text->Color) << ": "
            << worst << ":1 against " << Hex(worstBehind);
    }
    return texts;
}

TEST(ContrastTest, EveryTextOfTheGameScreensAndLevelHudsStandsOutFromWhatIsBehindIt) {
    support::HeadlessEngine engine({.RegisterTypes = game::RegisterAllTypes});
    uic::PresentationOptions options;
    options.Window = "1080x1920";
    uic::AddPresentation(engine.GetEngine(), options, false);
    engine.GetEngine().AddSubsystem(
        std::make_unique<platform::anim::AnimationSystem>(engine.GetEngine().GetClock()));
    scene::Scene& stage = engine.GetScenes().CreateScene("Stage");
    scene::GameObject& root = stage.CreateObject("UI");
    auto& rootRect = root.AddComponent<uic::RectTransform>();
    rootRect.Layout.AnchorMin = {0, 0};
    rootRect.Layout.AnchorMax = {1, 1};
    root.AddComponent<uic::Canvas>();
    ecs::World world;
    std::vector<std::pair<std::string, scene::GameObject*>> shown;
    int id = 0;
    for (const char* path : GameScreens) {
        scene::GameObject& copy = engine.GetScenes().Instantiate(
            engine.GetEngine().GetAssets().LoadPrefab(path), &root.GetTransform());
        copy.GetComponent<::ui::ECSUIScreen>().Init(world, world.CreateEntity(), id++, 0).Show();
        shown.emplace_back(path, &copy);
    }
    // Each level brings its own HUD canvas (the enemy counter): only that part of the level.
    for (int level = 1; level <= 10; ++level) {
        char path[64];
        std::snprintf(path, sizeof path, "levels/content/Level%02d.json", level);
        const scene::GameObject& content = engine.GetEngine().GetAssets().LoadPrefab(path).GetRoot();
        for (const scene::Transform* part : content.GetTransform().GetChildren())
            if (part->GetGameObject().TryGetComponent<uic::Canvas>())
                shown.emplace_back(
                    path, &engine.GetScenes().Instantiate(part->GetGameObject(), &root.GetTransform()));
    }
    engine.Step(90); // every show chain has ended

    int themes = 0;
    const std::vector<Color> scenery = SceneColors(themes);
    ASSERT_GE(themes, 4) << "every theme is behind the texts";
    int texts = 0, huds = 0;
    for (const auto& [file, tree] : shown) {
        const int seen = CheckTexts(*tree, file, scenery);
        texts += seen;
        huds += file.starts_with("levels/") && seen > 0;
    }
    EXPECT_GE(texts, 18) << "the screens' texts were found";
    EXPECT_EQ(huds, 10) << "every level's HUD was checked";
}

} // namespace contrast_test
