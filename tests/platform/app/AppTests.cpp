// Runs the real `bx` executable headless.
#include "platform/app/App.h"

#include "platform/prefs/FaultVfs.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStorage.h"
#include "support/HeadlessEngine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int Status = -1;
    std::string Out;
};

// Runs without --data-dir keep to a folder of this test program: the user's own data folder is
// locked by any game using it, and other tests run at the same time.
const std::string& OwnDataHome() {
    static const support::ScratchDir home("bx-app-tests-home");
    static const std::string env = "XDG_DATA_HOME='" + home.Path().string() + "' ";
    return env;
}

RunResult RunBx(const std::string& args, const std::filesystem::path& folder = {},
                const std::string& env = {}) {
    RunResult r;
    const std::string cd = folder.empty() ? std::string() : "cd '" + folder.string() + "' && ";
    const std::string cmd = cd + OwnDataHome() + env + std::string(BX_EXECUTABLE) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe))
        r.Out += buf.data();
    const int raw = pclose(pipe);
    r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

const std::string kAssets = std::string(BX_SOURCE_DIR) + "/assets";

TEST(AppTest, TwoHeadlessRunsWithTheSameSeedPrintTheSameHash) {
    const std::string args = "--headless --frames 90 --seed 7 --hash --log-level warn --assets " + kAssets;
    const RunResult a = RunBx(args);
    const RunResult b = RunBx(args);
    ASSERT_EQ(a.Status, 0) << a.Out;
    EXPECT_NE(a.Out.find("world-hash "), std::string::npos) << a.Out;
    EXPECT_EQ(a.Out, b.Out);
}

TEST(AppTest, ATruncatedSceneFileStopsWithStatus2AndOneErrorLine) {
    support::TempAssets files;
    files.WriteBuildList({{"Startup", "scenes/Startup.json"}});
    files.Write("scenes/Startup.json", R"({"objects": [{"name": "App", "compo)");
    const RunResult r = RunBx("--headless --frames 5 --assets " + files.GetRoot().string());
    EXPECT_EQ(r.Status, 2);
    const std::string expected =
        "error: " + (files.GetRoot() / "scenes/Startup.json").generic_string() + "#: malformed JSON";
    EXPECT_EQ(r.Out.rfind(expected, 0), 0u) << r.Out;
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 1) << r.Out;
}

TEST(AppTest, ValidateChecksEveryFileAndReportsEachProblem) {
    const RunResult good = RunBx("--validate --assets " + kAssets);
    EXPECT_EQ(good.Status, 0) << good.Out;

    support::TempAssets files;
    files.WriteBuildList({{"Startup", "scenes/Startup.json"}, {"Gone", "scenes/Gone.json"}});
    files.Write("scenes/Startup.json", R"({"objects": [{"components": [{"type": "NoSuchType"}]}]})");
    files.Write("prefabs/Bad.json", R"({"name": 5})");
    files.Write("scenes/UsesBad.json", R"({"objects": [{"prefab": "prefabs/Bad.json"}]})");
    const RunResult bad = RunBx("--validate --assets " + files.GetRoot().string());
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Out.find("build.json#/scenes/1/path: scene file \"scenes/Gone.json\" not found"),
              std::string::npos)
        << bad.Out;
    EXPECT_NE(bad.Out.find("Startup.json#/objects/0/components/0/type: unknown component type"),
              std::string::npos)
        << bad.Out;
    EXPECT_NE(bad.Out.find("Bad.json#/name: expected a string"), std::string::npos) << bad.Out;
    EXPECT_NE(bad.Out.find("3 problems"), std::string::npos) << bad.Out;
}

TEST(AppTest, EveryBadCommandLineValueIsOneClearErrorWithADocumentedStatus) {
    support::ScratchDir dir;
    const std::string data = " --data-dir " + dir.Path().string() + " --assets " + kAssets;
    struct Case {
        std::string Args;
        int Status;
        const char* Says;
    };
    const Case cases[] = {
        {"--seconds nan", 64, "--seconds: expected seconds"},
        {"--seconds 1e400", 64, "--seconds: expected seconds"},
        {"--frames 99999999999999999999", 64, "--frames: expected a whole number from 0 to 1000000000"},
        {"--frames 010", 64, "without leading zeros"},
        {"--frames -3", 64, "--frames"},
        {"--seed 4294967296", 64, "--seed"},
        {"--data-dir ''", 64, "--data-dir: must not be empty"},
        {"--log-level loud", 64, "--log-level"},
        {"--headless --frames 2 --input " + dir.Path().string() + data, 64, "--input"},
        {"--headless --frames 5 --screenshot 10:shot.png" + data, 64, "past the end"},
        {"--headless --seconds 0.05 --screenshot 100:shot.png" + data, 3,
         "screenshot 100:shot.png was not written"},
        {"--headless --frames 3 --screenshot 1:/proc/self/no/shot.png" + data, 3, "was not written"},
        {"--headless --frames 1 --data-dir /proc/self --assets " + kAssets, 3, "--data-dir"},
        {"--headless --frames 1 --trace /proc/self/no/trace.jsonl" + data, 3, "trace"},
        {"--headless --frames 1 --scene 99" + data, 64, "--scene: expected a build index from 0 to"},
        {"--help", 0, "Exit status: 0 done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args);
        const RunResult r = RunBx(c.Args);
        EXPECT_EQ(r.Status, c.Status) << r.Out;
        EXPECT_NE(r.Out.find(c.Says), std::string::npos) << r.Out;
        if (c.Status != 0) {
            EXPECT_LT(r.Out.size(), 400u) << "one short message: " << r.Out;
        }
    }
}

// The trace is the record of a run: one that cannot be written, at its first line or half way
// through (a file size limit stands in for a disk that fills up), ends the run with status 3 and
// one line (no results of a run cut short), and what was written ends with a whole line.
TEST(AppTest, ATraceThatCannotBeWrittenEndsTheRunWithStatus3AndOneLine) {
    support::ScratchDir dir;
    const std::string data = " --data-dir " + dir.Path().string() + " --assets " + kAssets;
    const RunResult full = RunBx("--headless --frames 30 --hash --trace /dev/full" + data);
    EXPECT_EQ(full.Status, 3) << full.Out;
    EXPECT_EQ(full.Out, "error: cannot write the trace file /dev/full: No space left on device\n");

    const std::filesystem::path trace = dir / "trace.jsonl";
    const RunResult cut =
        RunBx("--headless --autoplay --frames 6000 --seed 3 --hash --trace " + trace.string() + data, {},
              "trap '' XFSZ; ulimit -f 128; ");
    EXPECT_EQ(cut.Status, 3) << cut.Out;
    // The size limit holds the store back too (it says so on its own line); the trace's one line
    // ends the run.
    const std::string traceError =
        "error: cannot write the trace file " + trace.string() + ": File too large\n";
    ASSERT_GE(cut.Out.size(), traceError.size()) << cut.Out;
    EXPECT_EQ(cut.Out.substr(cut.Out.size() - traceError.size()), traceError) << cut.Out;
    EXPECT_EQ(cut.Out.find(traceError), cut.Out.size() - traceError.size()) << cut.Out;
    std::ifstream in(trace);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 10'000u) << "the run got under way before the trace failed";
    EXPECT_EQ(text.back(), '\n');
}

TEST(AppTest, AHeadlessRunSaysInOneLineThatItPlayed) {
    support::ScratchDir dir;
    const RunResult r = RunBx("--headless --frames 30 --log-level error --data-dir " + dir.Path().string() +
                              " --assets " + kAssets);
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out, "bx: played 30 frames headless (0.50 s of game time)\n");
}

TEST(AppTest, BxStartedFromAnotherFolderFindsTheAssetsOfItsBuild) {
    support::ScratchDir dir;
    const RunResult r =
        RunBx("--headless --frames 1 --data-dir " + dir.Path().string() + " --log-level warn", dir.Path());
    EXPECT_EQ(r.Status, 0) << r.Out;

    // Without a build tree or assets anywhere near, the message says what to pass.
    EXPECT_EQ(platform::app::FindAssets("", dir / "bin" / "bx"), std::filesystem::path());
    EXPECT_EQ(platform::app::FindAssets("mine", dir / "bin" / "bx"), std::filesystem::path("mine"));
}

TEST(AppTest, AHeadlessScreenshotRunPrintsOnlyOurOwnMessages) {
    support::TempAssets files;
    files.WriteBuildList({{"Startup", "scenes/Startup.json"}});
    files.Write("scenes/Startup.json", R"({"objects": []})");
    // No display at all: the display library must not be left to probe for one and complain. The
    // off-screen driver it falls back to leaks from a library it has already unloaded, which no
    // suppression can name; leaks are not what this run checks.
    const RunResult r = RunBx(
        "--headless --frames 2 --screenshot 1:" + (files.GetRoot() / "shot.png").string() + " --data-dir " +
            files.GetRoot().string() + " --assets " + files.GetRoot().string(),
        {},
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR= ASAN_OPTIONS=detect_leaks=0 ");
    EXPECT_EQ(r.Out.find("XDG_RUNTIME_DIR"), std::string::npos) << r.Out;
    // Where no off-screen context exists the run says so and fails; it never claims success.
    EXPECT_EQ(r.Status == 0, std::filesystem::exists(files.GetRoot() / "shot.png")) << r.Out;
}

// Escape pauses a round in play; it no longer ends a windowed run (the window's close button and
// the pause screen's QUIT do).
TEST(AppTest, EscapeDoesNotEndAWindowedRun) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (xvfb-run -a ctest)";
    support::TempAssets files;
    files.WriteBuildList({{"Startup", "scenes/Startup.json"}});
    files.Write("scenes/Startup.json", R"({"objects": []})");
    files.Write("keys.txt", "5f key Escape\n6f key AC Back\n");
    const std::filesystem::path late = files.GetRoot() / "late.png";
    const RunResult r =
        RunBx("--frames 40 --screenshot 30:" + late.string() + " --input " +
              (files.GetRoot() / "keys.txt").string() + " --data-dir " + files.GetRoot().string() +
              " --assets " + files.GetRoot().string() + " --log-level error");
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_TRUE(std::filesystem::exists(late)) << r.Out;
}

TEST(AppTest, AStartUpSceneWhoseContainerLostItsComponentsEndsWithStatus2InsteadOfLooping) {
    support::ScratchDir dir;
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::copy(kAssets, assets, std::filesystem::copy_options::recursive);
    nlohmann::json startup = nlohmann::json::parse(std::ifstream(assets / "scenes/Startup.json"));
    for (auto& object : startup["objects"])
        if (object["name"] == "AppContainer") object["components"] = nlohmann::json::array();
    std::ofstream(assets / "scenes/Startup.json") << startup.dump(2);
    const RunResult r = RunBx("--headless --seconds 30 --log-level error --data-dir " +
                              (dir / "data").string() + " --assets " + assets.string());
    EXPECT_EQ(r.Status, 2) << r.Out;
    EXPECT_NE(r.Out.find("Startup.json#: the start-up scene was loaded twice in a row"), std::string::npos)
        << r.Out;
}

// A store that stops taking writes during play: a run that ends with progress still unsaved ends
// with status 3 and says so; one whose store takes the writes again before the end saves them.
TEST(AppTest, ARunThatEndsWithProgressUnsavedEndsWithStatus3) {
    for (const bool spaceReturns : {false, true}) {
        SCOPED_TRACE(spaceReturns ? "space returns before the end" : "the disk stays full");
        support::TempAssets files;
        files.WriteBuildList({{"Startup", "scenes/Startup.json"}});
        files.Write("scenes/Startup.json", R"({"objects": []})");
        const std::filesystem::path data = files.GetRoot() / "data";
        support::FaultVfs::Install();
        platform::app::AppOptions options;
        options.Headless = true;
        options.Frames = 3;
        options.Assets = files.GetRoot().string();
        options.DataDir = data.string();
        platform::app::AppHooks hooks;
        hooks.AddSubsystems = [&](platform::app::Engine&, const platform::app::AppOptions&) {
            auto& prefs = platform::prefs::Prefs::Get();
            prefs.Open(std::make_unique<platform::prefs::SqlitePrefsStorage>(
                platform::prefs::PrefsSettings{.DataDir = data, .Vfs = support::FaultVfs::Name}));
            support::FaultVfs::FailWrites = true;
            prefs.SetInt("rq_current_level", 5); // a level won while the disk is full
            prefs.Flush();
        };
        hooks.Finish = [&](platform::app::Engine&, const platform::app::AppOptions&) {
            if (spaceReturns) support::FaultVfs::FailWrites = false;
            return std::string();
        };
        testing::internal::CaptureStderr();
        const int status = platform::app::RunApp(options, hooks);
        const std::string err = testing::internal::GetCapturedStderr();
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
        support::FaultVfs::Install();
        EXPECT_EQ(status, spaceReturns ? 0 : 3) << err;
        EXPECT_EQ(err.find("progress was not saved") != std::string::npos, !spaceReturns) << err;
        if (!spaceReturns) {
            EXPECT_NE(err.find((data / "prefs.sqlite3").string()), std::string::npos) << err;
        }
        const int saved = platform::prefs::Prefs(std::make_unique<platform::prefs::SqlitePrefsStorage>(
                                                     platform::prefs::PrefsSettings{.DataDir = data}))
                              .GetInt("rq_current_level");
        EXPECT_EQ(saved, spaceReturns ? 5 : 0);
    }
}

TEST(AppTest, ASecondGameOnTheSameDataFolderStopsWithStatus3) {
    support::ScratchDir dir;
    const std::string data = " --data-dir " + dir.Path().string() + " --assets " + kAssets;
    // The first game holds the folder for the few seconds the second takes to start and stop.
    const std::string first = "(" + std::string(BX_EXECUTABLE) +
                              " --headless --seconds 1000 --log-level error" + data +
                              " >/dev/null 2>&1 & echo $! > '" + (dir / "first.pid").string() + "')";
    ASSERT_EQ(std::system(first.c_str()), 0);
    std::string pid;
    for (int tries = 0; tries < 200 && !std::filesystem::exists(dir / "prefs.sqlite3"); ++tries)
        usleep(20000);
    std::ifstream(dir / "first.pid") >> pid;
    const RunResult second = RunBx("--headless --frames 1 --log-level warn" + data);
    std::system(("kill -9 " + pid).c_str());
    EXPECT_EQ(second.Status, 3) << second.Out;
    EXPECT_NE(second.Out.find("another BX is using the data folder " + dir.Path().string()),
              std::string::npos)
        << second.Out;
    // The kernel let go of the lock with the killed game.
    RunResult third;
    for (int tries = 0; tries < 50; ++tries, usleep(100000)) {
        third = RunBx("--headless --frames 1 --log-level warn" + data);
        if (third.Out.find("another BX") == std::string::npos)
            break; // the killed game may take a moment to go
    }
    EXPECT_EQ(third.Status, 0) << third.Out;
}

} // namespace
