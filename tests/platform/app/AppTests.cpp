// Runs the real `bx` executable headless.
#include "platform/app/App.h"

#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

struct RunResult {
    int Status = -1;
    std::string Out;
};

RunResult RunBx(const std::string& args) {
    RunResult r;
    const std::string cmd = std::string(BX_EXECUTABLE) + " " + args + " 2>&1";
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

TEST(AppTest, BadCommandLinesAndUnknownScenesAreRefused) {
    EXPECT_NE(RunBx("--frames -3").Status, 0);
    EXPECT_NE(RunBx("--log-level loud").Status, 0);
    const RunResult r = RunBx("--headless --frames 1 --scene 9 --assets " + kAssets);
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Out.find("build.json#/scenes: no scene with build index 9"), std::string::npos) << r.Out;
}

} // namespace
