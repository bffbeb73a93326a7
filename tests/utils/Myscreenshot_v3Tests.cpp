/*
 * Drives the screenshot hot key with scripted key presses through the frame loop. Without
 * presentation, captures are checked through trace events and log messages; with it, a real
 * picture must appear on disk. That second path needs an off-screen GPU context and a scratch
 * working directory, because file names are relative to the current directory.
 */
#include "utils/Myscreenshot_v3.h"

#include "platform/log/LogRecorder.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "support/HostScene.h"
#include "support/ScratchDir.h"
#include "support/TraceCapture.h"
#include "utils/RegisterUtilsTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char* Myscreenshot_v3Scene =
    R"({"objects": [{"id": 1, "name": "Aid", "components": [{"type": "Myscreenshot_v3"}]}]})";

// The script lists input by frame number, and `presentation` decides whether the run tries to
// render at all.
support::HostSceneSettings Settings(const std::string& script, bool presentation) {
    support::HostSceneSettings s;
    s.Scene = Myscreenshot_v3Scene;
    s.InputScript = script;
    s.Presentation = presentation;
    // A capture far in the future makes the run open an off-screen context when it can.
    if (presentation) s.Screenshots = {"100000:unused.png"};
    s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
        platform::render::components::RegisterRenderTypes(types);
        platform::ui::components::RegisterUiTypes(types);
        utils::RegisterUtilsTypes(types);
    };
    return s;
}

/// Runs the test in a scratch working directory, since captures go to "./".
class WorkingDir {
public:
    // The old directory is read before the switch, as it could not be found afterwards. Members
    // are built in declaration order, so the scratch directory already exists here.
    WorkingDir() : _old(std::filesystem::current_path()) { std::filesystem::current_path(_dir.Path()); }
    // The body runs before the members are destroyed, so the process has left the scratch
    // directory by the time `_dir` goes away.
    ~WorkingDir() { std::filesystem::current_path(_old); }
    const std::filesystem::path& Path() const { return _dir.Path(); }

private:
    support::ScratchDir _dir{"bx-shots"};
    std::filesystem::path _old;
};

} // namespace

// Holding the key over several frames must give a single capture, on the frame it went down. The B
// tap at frame 12 must give none.
TEST(Myscreenshot_v3, OneCapturePerPressNamedByTheSecondsSinceStart) {
    support::TraceCapture trace;
    platform::log::LogRecorder log;
    // Held from frame 2 to 6, then tapped at 9: two presses.
    support::HostScene game(Settings("2f keydown A\n6f keyup A\n9f key A\n12f key B\n", false));
    game.Step(14);
    const auto captures = trace.Events("capture");
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[0]["frame"], 2);
    EXPECT_EQ(captures[1]["frame"], 9);
    // The names come from the time since start, so captures on different frames get different
    // files.
    EXPECT_NE(captures[0]["file"], captures[1]["file"]);
    int created = 0;
    for (const std::string& m : log.Messages(platform::log::Level::Info))
        created += m == "ScreenShot created";
    EXPECT_EQ(created, 2);

    // The seconds are written with as many digits as the float needs: 1.25 stays short, while one
    // frame's time keeps all its digits.
    EXPECT_EQ(utils::Myscreenshot_v3::FileName(1.25f), "./Screenshot-1.25.png");
    EXPECT_EQ(utils::Myscreenshot_v3::FileName(0.016666668f), "./Screenshot-0.016666668.png");
}

TEST(Myscreenshot_v3, APressWritesThePictureToTheWorkingDirectory) {
    // Declared before the game so that it is destroyed after it; the working directory stays in
    // place for the game's whole life.
    WorkingDir dir;
    support::HostScene game(Settings("3f key A\n", true));
    // Without a GPU context no picture can be written, so the test is skipped rather than failed.
    if (!game.GetEngine().GetSubsystem<platform::render::components::RenderSystem>().HasGpu())
        GTEST_SKIP() << "no display for an off-screen context (run under xvfb-run)";
    game.Step(5);
    const auto& written =
        game.GetEngine().GetSubsystem<platform::render::components::RenderSystem>().GetWrittenScreenshots();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].rfind("./Screenshot-", 0), 0u);
    // substr(2) drops the leading "./" so that the name can be joined to the scratch path.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / written[0].substr(2)));
}

// The unknown name is reported while the scene loads, before any frame runs, and the component
// stays usable with key A.
TEST(Myscreenshot_v3, AHotKeyThatNamesNoKeyIsReportedAndTheDefaultKept) {
    platform::log::LogRecorder log;
    support::HostSceneSettings s = Settings("", false);
    s.Scene =
        R"({"objects": [{"id": 1, "name": "Aid", "components": [{"type": "Myscreenshot_v3", "HotKey": "Hyper"}]}]})";
    support::HostScene game(s);
    const auto errors = log.Messages(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Hyper"), std::string::npos);
    EXPECT_EQ(game.Get<utils::Myscreenshot_v3>("Aid").HotKey, platform::input::Key::A);
}
