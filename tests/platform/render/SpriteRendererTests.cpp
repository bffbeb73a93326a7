// The sprite fields of files (sprite renderers, particles, UI images) through `--validate`'s own
// check of an assets folder: a sprite is a built-in name or a picture under the folder.
#include "platform/app/App.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "support/HeadlessEngine.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Wraps one component in a scene with a single object, so a problem in its sprite is reported at
// "/objects/0/components/0/Sprite" in each bad file. The test below builds its search text from
// that place.
std::string OneComponent(const std::string& component) {
    return R"({"objects": [{"name": "Sprite", "components": [)" + component + "]}]}";
}

TEST(SpriteRendererTests, ValidateReportsEverySpritePathThatLeavesTheAssetsFolderOrNamesNoFile) {
    // The picture outside really exists, so the absolute path and the link can be refused only for
    // where they lead, not for a missing file.
    support::ScratchDir outside{"bx-outside"};
    { std::ofstream(outside / "Picture.png") << "a picture"; }
    support::TempAssets files;
    // The link makes "out/Picture.png" look like an ordinary relative path without "..". Only
    // following the link shows that it ends outside the folder.
    std::filesystem::create_directory_symlink(outside.Path(), files.GetRoot() / "out");
    files.Write("sprites/Dot.png", "a picture");
    // The build list names just the good scene. The bad ones have to be found by the check's own
    // walk of the folder.
    files.WriteBuildList({{"Good", "scenes/Good.json"}});
    files.Write("scenes/Good.json", R"({"objects": [{"name": "Sprites", "components": [
        {"type": "SpriteRenderer", "Sprite": "disc"}, {"type": "ParticleSystem", "Sprite": "sprites/Dot.png"},
        {"type": "Image", "Sprite": ""}, {"type": "Image", "Sprite": "hand"}]}]})");
    struct Case {
        const char* File;
        std::string Component;
        const char* Message;
    };
    const Case cases[] = {
        {"scenes/Up.json", R"({"type": "SpriteRenderer", "Sprite": "../sprites/Dot.png"})", "must not leave"},
        {"scenes/Absolute.json",
         std::string(R"({"type": "Image", "Sprite": ")")
             .append((outside / "Picture.png").string())
             .append("\"}"),
         "relative to the assets folder"},
        {"scenes/Link.json", R"({"type": "ParticleSystem", "Sprite": "out/Picture.png"})", "lead out"},
        {"scenes/Missing.json", R"({"type": "SpriteRenderer", "Sprite": "sprites/None.png"})",
         "no file \"sprites/None.png\""},
        {"scenes/Empty.json", R"({"type": "SpriteRenderer", "Sprite": ""})", "must not be empty"},
        {"scenes/Mistyped.json", R"({"type": "ParticleSystem", "Sprite": "disk"})",
         "not a built-in name (white"},
    };
    for (const Case& c : cases)
        files.Write(c.File, OneComponent(c.Component));

    // Both streams must be captured before the check runs. The problems are read from stderr; the
    // stdout text is fetched later only to end its capture, and dropped.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    platform::app::AppHooks hooks;
    // The scenes mix render and UI components, so both sets of types must be registered for the
    // check to know them.
    hooks.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        platform::render::components::RegisterRenderTypes(types);
        platform::ui::components::RegisterUiTypes(types);
    };
    const int problems = platform::app::ValidateAssets(files.GetRoot(), hooks);
    const std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // One problem per case: six bad scenes give six, so a sprite reported twice or a complaint
    // about the good scene would break the count.
    EXPECT_EQ(problems, static_cast<int>(std::size(cases))) << errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string place =
            (files.GetRoot() / c.File).generic_string() + "#/objects/0/components/0/Sprite: ";
        // The assertion must come before the substr below, which would throw if the place were not
        // found and `at` were npos.
        const std::size_t at = errors.find(place);
        ASSERT_NE(at, std::string::npos) << errors;
        // The message is looked for only between the place and the end of its line, so text from
        // another case's error cannot satisfy this one.
        EXPECT_NE(errors.substr(at, errors.find('\n', at) - at).find(c.Message), std::string::npos) << errors;
    }
    EXPECT_EQ(errors.find("Good.json"), std::string::npos) << errors;
}

} // namespace
