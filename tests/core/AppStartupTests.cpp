#include "core/AppStartup.h"

#include "core/FPSLocker.h"
#include "core/RegisterCoreTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessEngine.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

namespace scene = platform::scene;

struct StartupScenes {
    support::TempAssets assets;
    StartupScenes() {
        assets.WriteBuildList({{"Startup", "scenes/Startup.json"}, {"Game", "scenes/Game.json"}});
        assets.Write("scenes/Startup.json",
                     R"({"objects": [{"name": "AppStartup", "components": [{"type": "AppStartup"}]}]})");
        assets.Write("scenes/Game.json", R"({"objects": []})");
    }
};

TEST(AppStartupTests, LoadsTheGameSceneOnce089SecondsAfterTheFirstSchedule) {
    support::TraceCapture trace;
    StartupScenes files;
    support::HeadlessEngine engine{
        {.Assets = files.assets.GetRoot(), .RegisterTypes = core::RegisterCoreTypes}};
    engine.Start(0);
    auto* startup = engine.TryFind("AppStartup")->TryGetComponent<core::AppStartup>();
    ASSERT_NE(startup, nullptr);
    // Called before the scene has started: the wait counts from this call, and the scene start
    // does not schedule a second load.
    const float startedAt = engine.GetEngine().GetClock().GetTime();
    startup->InitCallback();

    engine.Step(); // the start pass: the scene starts in this frame
    EXPECT_TRUE(startup->IsLoadStarted());
    startup->InitCallback(); // and after
    engine.Step(80);

    std::vector<double> gameLoads;
    for (const auto& e : trace.Events("scene"))
        if (e["op"] == "load" && e["index"] == 1) gameLoads.push_back(e["time"].get<double>());
    ASSERT_EQ(gameLoads.size(), 1u);
    // The load happens at the end of the first frame whose time reaches the delay.
    EXPECT_GE(gameLoads[0] - startedAt, core::AppStartup::LoadDelay - 1e-4);
    EXPECT_LT(gameLoads[0] - startedAt, core::AppStartup::LoadDelay + 1.0 / 60.0);
    EXPECT_EQ(engine.GetScenes().GetActiveScene().GetBuildIndex(), 1);
}

// In a window the start-up screen's time runs from the start of the process, so opening the window
// is not added to it: a process older than the delay loads the game scene in its first frame.
// Headless runs keep the full wait, frame for frame (above).
TEST(AppStartupTests, AWindowedStartCountsTheWaitFromTheStartOfTheProcess) {
    StartupScenes files;
    support::HeadlessEngine engine{
        {.Assets = files.assets.GetRoot(), .RegisterTypes = core::RegisterCoreTypes}};
    engine.GetEngine().SetHeadless(false);
    while (core::AppStartup::SinceProcessStart() < core::AppStartup::LoadDelay)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine.Start(0);
    engine.Step(2);
    EXPECT_EQ(engine.GetScenes().GetActiveScene().GetBuildIndex(), 1);
}

TEST(AppStartupTests, FPSLockerSetsTheFrameRateOnceAndRemovesItself) {
    support::HeadlessEngine engine;
    scene::GameObject& o = engine.GetScenes().CreateScene("Startup").CreateObject("Locker");
    o.SetActive(false);
    o.AddComponent<core::FPSLocker>()._targetFPS = 30;
    o.SetActive(true);
    auto& clock = engine.GetEngine().GetClock();
    EXPECT_EQ(clock.GetTargetFrameRate(), 30);
    EXPECT_EQ(clock.GetVSyncCount(), 0);
    engine.Step(2);
    EXPECT_EQ(o.TryGetComponent<core::FPSLocker>(), nullptr);
    EXPECT_EQ(clock.GetTargetFrameRate(), 30);
}

} // namespace
