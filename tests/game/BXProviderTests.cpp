/*
 * Checks what the provider adds to an ECS host and which assets it needs. The first two tests take
 * opposite sides of one condition, whether an application container exists when the host starts:
 * without it the provider's group stays empty and a warning is logged, with it the first state is
 * entered and one-frame deletions are registered. Both hand over the provider before Start and
 * then inspect the host's groups by position. The last test uses no host: it loads the provider as
 * an asset and expects an error for a bad reference.
 */
#include "frame/RegisterAllTypes.h"
#include "game/BXProvider.h"
#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/LoadError.h"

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

// Time stands at zero while each frame still reports a step of 1/60 s, so results do not depend on
// the machine's speed. Code that measures by differences of Time() would see no time pass.
struct FixedClock final : core::IEngineTime {
    float Time() const override { return 0.0f; }
    float DeltaTime() const override { return 1.0f / 60.0f; }
    float FixedDeltaTime() const override { return 0.02f; }
};

struct RecordingHapticsScope {
    platform::haptics::RecordingHaptics* Recording = nullptr;
    RecordingHapticsScope() {
        auto backEnd = std::make_unique<platform::haptics::RecordingHaptics>();
        // The raw pointer has to be taken before the move, which leaves backEnd empty. Haptics is
        // then given the recorder, so Recording is to be read only while this scope is alive.
        Recording = backEnd.get();
        platform::haptics::Haptics::Get().SetBackEnd(std::move(backEnd));
    }
    ~RecordingHapticsScope() { platform::haptics::Haptics::Get().SetBackEnd(nullptr); }
};

TEST(BXProviderTests, WithoutTheApplicationContainerWarnsVibratesAndContributesAnEmptyGroup) {
    // The instance is global, so a container left over from another test would send the provider
    // down the other path; the assertion stops the test before that can mislead.
    ASSERT_EQ(core::AppContainer::Instance(), nullptr);
    platform::log::LogRecorder log;
    RecordingHapticsScope haptics;
    FixedClock clock;
    game::BXProvider provider;
    core::EcsHost host(clock);
    host._systemProviders = {&provider};
    host.Start();

    ASSERT_EQ(host.GetSystems()->Size(), 3u); // frame time, "BXGame", "EndFrame"
    // A cast to a reference throws std::bad_cast when the entry is not a group, which fails the
    // test at once.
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
    // One entity has to carry all three components to match. The filter is bound once and follows
    // the world: it counts 1 here and is empty after the frame that removes StateEnter.
    ecs::Filter<ecs::Inc<states::NextLevelState, states::GameState, states::StateEnter>> entered;
    entered.Bind(world);
    EXPECT_EQ(entered.Count(), 1u);

    // The game's one-frame deletions close the frame, in this order.
    auto& endFrame = dynamic_cast<ecs::Systems&>(host.GetSystems()->At(2));
    ASSERT_EQ(endFrame.Size(), 3u);
    EXPECT_NE(dynamic_cast<ecs::OneFrameSystem<game::Destroy>*>(&endFrame.At(0)), nullptr);
    EXPECT_NE(dynamic_cast<ecs::OneFrameSystem<game::MultiplyBullet>*>(&endFrame.At(1)), nullptr);
    EXPECT_NE(dynamic_cast<ecs::OneFrameSystem<states::StateEnter>*>(&endFrame.At(2)), nullptr);

    host.Update();
    EXPECT_TRUE(entered.IsEmpty());
    ecs::Filter<ecs::Inc<states::NextLevelState>> state;
    state.Bind(world);
    EXPECT_EQ(state.Count(), 1u); // the state stays; only its entry marker goes
}

TEST(BXProviderTests, EachOfTheThreeConfigurationAssetsIsRequired) {
    const std::string control = R"("ConfigControl": "config/Control.json")";
    const std::string bullet = R"("ConfigBullet": "config/Bullet.json")";
    const std::string enemies = R"("PrefabConfig": "config/Enemies.json")";
    // Fields is spliced into the provider's JSON and Pointer is the field the error must name. The
    // last case puts a bullet file where a control file belongs: a reference of the wrong type is
    // reported at the same field as an absent one.
    struct Case {
        std::string Fields;
        std::string Pointer;
    } cases[] = {
        {bullet + "," + enemies, "/ConfigControl"},
        {control + "," + enemies, "/ConfigBullet"},
        {control + "," + bullet, "/PrefabConfig"},
        {R"("ConfigControl": "config/Bullet.json",)" + bullet + "," + enemies, "/ConfigControl"},
    };
    for (const Case& c : cases) {
        support::TempAssets files;
        files.WriteBuildList({});
        files.Write("prefabs/Ball.json", R"({"name": "Ball"})");
        files.Write("config/Control.json", R"({"type": "ConfigControl"})");
        files.Write(
            "config/Bullet.json",
            R"({"type": "ConfigBullet", "BulletPrefab": "prefabs/Ball.json", "DeadVFX": "prefabs/Ball.json"})");
        files.Write("config/Enemies.json", R"({"type": "EnemyPrefabConfig"})");
        files.Write("config/BXProvider.json", R"({"type": "BXProvider", )" + c.Fields + "}");
        support::HeadlessEngine engine{{.Assets = files.GetRoot(), .RegisterTypes = game::RegisterAllTypes}};
        try {
            engine.GetEngine().GetAssets().LoadConfig("config/BXProvider.json");
            ADD_FAILURE() << c.Pointer << " was not required";
        } catch (const platform::scene::LoadException& e) {
            // The error must name the provider that holds the reference, not the file it refers
            // to, even in the case of the wrong type.
            EXPECT_NE(e.GetError().File.find("BXProvider.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.GetError().Pointer, c.Pointer) << e.what();
        }
    }
}

} // namespace
