// Themes: a level's theme colours every renderer and effect whose material names a role, when the
// level comes in and whenever a pooled object is enabled later; roles the theme leaves out keep
// their own colour. Then what a theme file may not say, each with its file and place.

#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/Theme.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LoadError.h"
#include "support/HostScene.h"

#include <gtest/gtest.h>

namespace {

namespace rc = platform::render::components;
using platform::scene::Color;

// Gives colours to the roles Lane and Enemy only. The scene below also uses a role Rock, which is
// left out here to show that such a material keeps its own colour.
const char* ThemeFile = R"({"type": "Theme", "Name": "TEST", "FogStart": 10, "FogEnd": 90,
  "SkyTop": [0.1, 0.2, 0.3], "Surfaces": [
  {"Role": "Lane", "Color": [0.9, 0.1, 0.1]}, {"Role": "Enemy", "Color": [0.1, 0.9, 0.2]}]})";

// Each object stands for one case: a role the theme gives with a half-transparent material, a role
// it lacks, a material without a role, and an object that is inactive while the scene loads. The
// last object brings the theme in by its path.
const char* Scene = R"({"objects": [
  {"name": "Lane", "components": [{"type": "MeshRenderer", "Material": {"Color": [1, 1, 1, 0.5], "Surface": "Lane"}}]},
  {"name": "Rock", "components": [{"type": "MeshRenderer", "Material": {"Color": [0.3, 0.3, 0.3], "Surface": "Rock"}}]},
  {"name": "Plain", "components": [{"type": "MeshRenderer", "Material": {"Color": [0.4, 0.4, 0.4]}}]},
  {"name": "Pooled", "active": false, "components": [
    {"type": "MeshRenderer", "Material": {"Color": [0.5, 0.3, 0.9], "Surface": "Enemy"}},
    {"type": "ParticleSystem", "PlayOnAwake": false, "Palette": [[0.5, 0.3, 0.9, 1], [1, 1, 1, 1]],
     "PaletteSurfaces": ["Enemy", ""]}]},
  {"name": "Level", "components": [{"type": "ActiveTheme", "Theme": "config/themes/Test.json"}]}]})";

// Both tests build on these settings; the second passes its own theme text and replaces the scene.
// The theme is stored under the very path that the scene's ActiveTheme names, so the two must
// change together.
support::HostSceneSettings Settings(std::string theme = ThemeFile) {
    support::HostSceneSettings s;
    s.Scene = Scene;
    s.Files = {{"config/themes/Test.json", std::move(theme)}};
    s.Presentation = true;
    s.RegisterTypes = rc::RegisterRenderTypes;
    return s;
}

// Sets alpha to 1, so a colour can be compared apart from its transparency, which is checked
// separately.
Color RGB(const Color& c) {
    return {c.R, c.G, c.B, 1.0f};
}

TEST(ThemeTest, TheLevelsThemeColoursEveryRoleItGivesNowAndWhenAPooledObjectComesBack) {
    support::HostScene game(Settings());
    game.Step();
    auto* render = game.GetEngine().TryGetSubsystem<rc::RenderSystem>();
    ASSERT_NE(render, nullptr);
    ASSERT_NE(render->TryGetTheme(), nullptr);
    EXPECT_EQ(render->TryGetTheme()->Name, "TEST");

    const Color lane = game.Get<rc::MeshRenderer>("Lane").SharedMaterial.Color;
    EXPECT_EQ(RGB(lane), (Color{0.9f, 0.1f, 0.1f, 1})) << "a role the theme gives";
    // The theme writes Lane as three numbers and the material as [1, 1, 1, 0.5]: red, green and
    // blue come from the theme, alpha stays 0.5.
    EXPECT_FLOAT_EQ(lane.A, 0.5f) << "the material keeps its own see-through";
    EXPECT_EQ(game.Get<rc::MeshRenderer>("Rock").SharedMaterial.Color, (Color{0.3f, 0.3f, 0.3f, 1}))
        << "a role the theme leaves out";
    EXPECT_EQ(game.Get<rc::MeshRenderer>("Plain").SharedMaterial.Color, (Color{0.4f, 0.4f, 0.4f, 1}));

    // Enabled after the theme came in, as a pooled enemy is when it spawns.
    platform::scene::GameObject& pooled = game.Find("Pooled");
    // The object was inactive when the theme arrived, so activation itself has to apply the
    // colours: the body goes from (0.5, 0.3, 0.9) to the Enemy colour (0.1, 0.9, 0.2).
    pooled.SetActive(true);
    auto& body = pooled.GetComponent<rc::MeshRenderer>();
    EXPECT_EQ(body.SharedMaterial.Color, (Color{0.1f, 0.9f, 0.2f, 1}));
    const auto& burst = pooled.GetComponent<rc::ParticleSystem>();
    // PaletteSurfaces pairs with Palette by index: entry 0 has the role "Enemy", entry 1 an empty
    // one. The size is asserted first because both entries are read below.
    ASSERT_EQ(burst.Palette.size(), 2u);
    EXPECT_EQ(burst.Palette[0], (Color{0.1f, 0.9f, 0.2f, 1})) << "the burst is the body's colour";
    EXPECT_EQ(burst.Palette[1], (Color{1, 1, 1, 1})) << "an entry without a role stays";

    // A body faded grey in its last life comes back in its theme's colour.
    body.SharedMaterial.Color = {0.5f, 0.5f, 0.5f, 1};
    // The colour to go back to is the themed one, not the (0.5, 0.3, 0.9) written in the scene
    // file.
    body.RestoreColor();
    EXPECT_EQ(body.SharedMaterial.Color, (Color{0.1f, 0.9f, 0.2f, 1}));
}

TEST(ThemeTest, ABadThemeFileIsOneErrorNamingTheFileAndThePlace) {
    struct Case {
        const char* Text;
        // Ends in ": " so that the whole pointer must match and not just the start of a longer
        // one. With two fields in conflict the later one is named: FogEnd rather than FogStart,
        // and the second Lane, at index 1.
        const char* Where;
    } cases[] = {
        {R"({"type": "Theme", "Name": ""})", "Test.json#/Name: "},
        {R"({"type": "Theme", "Name": "A", "FogStart": 50, "FogEnd": 40})", "Test.json#/FogEnd: "},
        {R"({"type": "Theme", "Name": "A", "LightDirection": [0, 0, 0]})", "Test.json#/LightDirection: "},
        {R"({"type": "Theme", "Name": "A", "Surfaces": [{"Role": "Lane"}, {"Role": "Lane"}]})",
         "Test.json#/Surfaces/1/Role: "},
        {R"({"type": "Theme", "Name": "A", "Surfaces": [{"Role": ""}]})", "Test.json#/Surfaces/0/Role: "},
    };
    for (const Case& c : cases) {
        support::HostSceneSettings s = Settings(c.Text);
        // An empty scene has no ActiveTheme, so the broken theme is not read while the host is
        // built, outside the try. The explicit load below is what meets the error.
        s.Scene = R"({"objects": []})";
        support::HostScene game(s);
        try {
            game.GetEngine().GetAssets().LoadConfig<rc::Theme>("config/themes/Test.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.Text << " loaded";
        } catch (const platform::scene::LoadException& e) {
            EXPECT_NE(std::string(e.what()).find(c.Where), std::string::npos) << e.what();
        }
    }
}

} // namespace
