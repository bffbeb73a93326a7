// Themes of the shipped levels: every level names one, the game has at least four, and in play
// the level's panel shows the name of the one the level is drawn in, through the real game.
#include "levels/ProgressionInfo.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/Theme.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "support/GameFixture.h"
#include "support/MemoryPrefs.h"
#include "ui/ECSUIScreen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

namespace rc = platform::render::components;

// The theme a level file names, or null.
const rc::Theme* ThemeOf(platform::app::Engine& engine, int level) {
    // The two-digit padding gives Level01.json for level 1 and Level10.json for level 10; both
    // paths fit well within the 64 bytes.
    char path[64];
    std::snprintf(path, sizeof path, "levels/content/Level%02d.json", level);
    const platform::scene::GameObject& root = engine.GetAssets().LoadPrefab(path).GetRoot();
    // Only the root's direct children are searched, and the first one with an ActiveTheme decides:
    // if its Selected is empty the result is null, even when a later child names a theme.
    for (const platform::scene::Transform* part : root.GetTransform().GetChildren())
        if (const auto* active = part->GetGameObject().TryGetComponent<rc::ActiveTheme>())
            return active->Selected.TryGet();
    return nullptr;
}

TEST(LevelThemes, EveryLevelBelongsToOneOfAtLeastFourThemes) {
    support::GameFixture game;
    // A set of names, so levels that share a theme count once: the ten levels pass with as few as
    // four different names.
    std::set<std::string> names;
    for (int level = 1; level <= 10; ++level) {
        const rc::Theme* theme = ThemeOf(game.GetEngine(), level);
        ASSERT_NE(theme, nullptr) << "level " << level << " names no theme";
        names.insert(theme->Name);
    }
    EXPECT_GE(names.size(), 4u);
}

TEST(LevelThemes, TheLevelsPanelNamesTheThemeTheLevelIsDrawnIn) {
    for (int level : {1, 8}) {
        SCOPED_TRACE("level " + std::to_string(level));
        support::MemoryPrefs prefs;
        // The saved number counts from 0, so level 8 is stored as 7. It must be in the store
        // before the game is built on the next line, or the game could start on another level.
        platform::prefs::Prefs::Get().SetInt(levels::ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, level - 1);
        support::GameFixture game;
        ASSERT_TRUE(game.StepUntil([&] { return game.Find("TapToStartButton") != nullptr; }, 300));
        game.Tap("TapToStartButton");
        ASSERT_TRUE(game.StepUntil([&] { return !game.TextOf("ThemeLabel").empty(); }, 120));
        const rc::Theme* theme = ThemeOf(game.GetEngine(), level);
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(game.TextOf("ThemeLabel"), theme->Name);
        EXPECT_EQ(game.TextOf("LevelLabel"), "LEVEL " + std::to_string(level));
        // The two are compared by address, so a second theme object with the same name would not
        // pass.
        const auto* drawn = game.GetEngine().GetSubsystem<rc::RenderSystem>().TryGetTheme();
        EXPECT_EQ(drawn, theme) << "the game is drawn in the level's theme";
    }
}

} // namespace
