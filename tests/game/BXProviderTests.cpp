#include "game/BXProvider.h"

#include "core/AppContainer.h"
#include "core/EcsHost.h"
#include "levels/ProgressionInfo.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/log/LogRecorder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "states/StateComponents.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"

#include <gtest/gtest.h>

namespace {

struct FixedClock final : core::IEngineTime {
    float Time() const override { return 0.0f; }
    float DeltaTime() const override { return 1.0f / 60.0f; }
    float FixedDeltaTime() const override { return 0.02f; }
};

struct RecordingHapticsScope {
    platform::haptics::RecordingHaptics* Recording = nullptr;
    RecordingHapticsScope() {
        auto backEnd = std::make_unique<platform::haptics::RecordingHaptics>();
        Recording = backEnd.get();
        platform::haptics::Haptics::Get().SetBackEnd(std::move(backEnd));
    }
    ~RecordingHapticsScope() { platform::haptics::Haptics::Get().SetBackEnd(nullptr); }
};

TEST(BXProviderTests, WithoutTheApplicationContainerWarnsVibratesAndContributesAnEmptyGroup) {
    ASSERT_EQ(core::AppContainer::Instance(), nullptr);
    platform::log::LogRecorder log;
    RecordingHapticsScope haptics;
    FixedClock clock;
    game::BXProvider provider;
    core::EcsHost host(clock);
    host._systemProviders = {&provider};
    host.Start();

    ASSERT_EQ(host.GetSystems()->Size(), 3u); // frame time, "BXGame", "EndFrame"
    auto& group = dynamic_cast<ecs::Systems&>(host.GetSystems()->At(1));
    EXPECT_EQ(group.Name(), "BXGame");
    EXPECT_EQ(group.Size(), 0u);
    auto& endFrame = dynamic_cast<ecs::Systems&>(host.GetSystems()->At(2));
    EXPECT_EQ(endFrame.Size(), 0u);                // no one-frame deletion registered either
    EXPECT_EQ(host.GetWorld()->EntityCount(), 0u); // no state entered
    EXPECT_EQ(log.Messages(platform::log::Level::Warning),
              (std::vector<std::string>{
                  "<color=darkblue>Groundwork:</color> App container not initialized, resolved via "
                  "init scene load\nLOOK AT: README.md#start-up"}));
    EXPECT_EQ(haptics.Recording->Played,
              (std::vector<platform::haptics::HapticKind>{platform::haptics::HapticKind::Vibrate}));
}

TEST(BXProviderTests, WithTheApplicationContainerEntersTheFirstStateAndDropsItsEntryMarkerAtFrameEnd) {
    support::MemoryPrefs prefs;
    prefs.Disk()["rq_current_level"] = 4;
    prefs.Reopen();
    support::HeadlessEngine engine;
    engine.GetScenes().CreateScene("Startup").CreateObject("App").AddComponent<core::AppContainer>();
    ASSERT_NE(core::AppContainer::Instance(), nullptr);

    FixedClock clock;
    game::BXProvider provider;
    core::EcsHost host(clock);
    host._systemProviders = {&provider};
    host.Start();
    EXPECT_EQ(levels::ProgressionInfo::CurrentLevel, 4);
    ecs::World& world = *host.GetWorld();
    ecs::Filter<ecs::Inc<states::NextLevelState, states::GameState, states::StateEnter>> entered;
    entered.Bind(world);
    EXPECT_EQ(entered.Count(), 1u);

    host.Update();
    EXPECT_TRUE(entered.IsEmpty());
    ecs::Filter<ecs::Inc<states::NextLevelState>> state;
    state.Bind(world);
    EXPECT_EQ(state.Count(), 1u); // the state stays; only its entry marker goes
}

} // namespace
