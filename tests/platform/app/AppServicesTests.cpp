// The run's services reach their back ends through the real frame loop.
#include "platform/app/AppServices.h"

#include "platform/analytics/Analytics.h"
#include "platform/app/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace {

using namespace platform;

// The service owns and later destroys this back end, so the count lives in the test and is reached
// through a pointer.
struct CountingHaptics final : haptics::IHapticsBackEnd {
    int* Updates;
    explicit CountingHaptics(int* updates) : Updates(updates) {}
    void Play(haptics::HapticKind, std::span<const haptics::HapticSegment>) override {}
    void Update() override { ++*Updates; }
};

TEST(AppServicesTest, AHeadlessRunRecordsHapticsTicksThemEachFrameAndWritesAnalyticsToItsDataFolder) {
    support::TempAssets files;
    files.WriteBuildList({{"Game", "scenes/Game.json"}});
    files.Write("scenes/Game.json", R"({"objects": []})");
    support::ScratchDir data;
    app::EngineSettings settings;
    settings.AssetsRoot = files.GetRoot();
    settings.DataDir = data.Path() / "bx";
    auto owned = std::make_unique<app::Engine>(settings);
    app::Engine& engine = *owned;
    app::InstallAppServices(engine);
    engine.Start(0);

    // This goes to the back end that InstallAppServices put in place, as the test has not swapped
    // in its own yet.
    haptics::Haptics::Get().Play(haptics::HapticKind::Win);
    auto* recorded = dynamic_cast<haptics::RecordingHaptics*>(haptics::Haptics::Get().GetBackEnd());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->Played, std::vector<haptics::HapticKind>{haptics::HapticKind::Win});

    int updates = 0;
    // SetBackEnd takes ownership and replaces the recording back end, so `recorded` must not be
    // used from here on. Counting begins after Start, so three steps with one Update each give
    // exactly 3.
    haptics::Haptics::Get().SetBackEnd(std::make_unique<CountingHaptics>(&updates));
    for (int i = 0; i < 3; ++i)
        engine.Step();
    EXPECT_EQ(updates, 3);

    analytics::Analytics::Get().LevelStarted("1");
    // The file is read while the engine is still running, so the event has to be on disk without
    // waiting for shutdown. It must also be the first line written.
    std::ifstream in(settings.DataDir / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["report"], "level_started");
    EXPECT_EQ(nlohmann::json::parse(line)["level"], "1");

    // The back ends (a device, an open file) go with the engine.
    owned.reset();
    // The cast gives null both for no back end and for one of another type, so this shows only
    // that the counting one is gone.
    EXPECT_EQ(dynamic_cast<CountingHaptics*>(haptics::Haptics::Get().GetBackEnd()), nullptr);
    EXPECT_EQ(analytics::Analytics::Get().GetBackEnd(), nullptr);
}

} // namespace
