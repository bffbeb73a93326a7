/*
 * Drives level requests through the two ways of spawning a level: loading a scene beside the
 * game's own (mode 1) or copying a template into it (mode 0). A request is a signal on a new
 * entity; the spawner keeps a minimum wait while it loads, then raises a one-frame spawned signal.
 * The level on screen is replaced by a clear step before the load in mode 1, and by the cleanup on
 * that signal in mode 0. Tests on the whole host step its frames, then compare the tagged objects,
 * the loading view's calls, the log or the trace.
 */
#include "core/TimeService.h"
#include "levels/AdditiveSceneLoadSpawner.h"
#include "levels/AddressableLevelSpawner.h"
#include "levels/LevelLoadingView.h"
#include "levels/LevelSignals.h"
#include "levels/LevelSpawnerProvider.h"
#include "levels/RegisterLevelsTypes.h"
#include "levels/SpawnedLevelCleanupSystem.h"
#include "platform/log/LogRecorder.h"
#include "platform/scene/SceneManager.h"
#include "support/HostScene.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "views/EngineView.h"
#include "views/RegisterViewsTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace levels;

/// Records what a spawner asks of its loading view.
class RecordingLoadingView final : public LevelLoadingView {
public:
    void Show() override { Calls.push_back("show"); }
    void Hide() override { Calls.push_back("hide"); }
    // Kept apart from Calls so the show and hide sequence can be compared exactly, however many
    // progress reports come between.
    void RecordProgress(float progress) override { Progress.push_back(progress); }
    std::vector<std::string> Calls;
    std::vector<float> Progress;
};

// The recording view must be known by the type name that the host scene gives its Loading object.
void RegisterTypes(platform::scene::TypeRegistry& types) {
    RegisterLevelsTypes(types);
    views::RegisterViewsTypes(types);
    types.RegisterComponent<RecordingLoadingView>("RecordingLoadingView");
}

// Two level scenes (a root element with one child element, and an inactive element that must be
// skipped) and the same two levels as templates for the addressable mode.
std::string LevelScene(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"(-root", "components": [{"type": "ViewElement"}],
        "children": [{"name": ")" +
           name + R"(-wall", "components": [{"type": "ViewElement"}]}]},
        {"name": ")" +
           name + R"(-off", "active": false, "components": [{"type": "ViewElement"}]}]})";
}
// The root has no ViewElement of its own, yet its copy must show up as a level entity named
// A(Clone).
std::string LevelTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(", "children": [{"name": ")" + name +
           R"(-wall", "components": [{"type": "ViewElement"}]}]})";
}

support::HostSceneSettings Settings(int mode) {
    support::HostSceneSettings s;
    // Components refer to each other by id: 2 is the provider that EcsStartup lists, 3 the loading
    // view on another object. Both lists are named in either mode; only _spawnerMode changes.
    s.Scene = R"({"objects": [
        {"id": 1, "name": "Host", "components": [
            {"type": "EcsStartup", "_systemProviders": [2]},
            {"type": "LevelSpawnerProvider", "id": 2, "_spawnerMode": )" +
              std::to_string(mode) + R"(, "_additiveSceneSpawnerConfig": "config/Scenes.json",
             "_levels": "config/Addresses.json", "_levelLoadingView": 3}]},
        {"name": "Loading", "components": [{"type": "RecordingLoadingView", "id": 3}]}]})";
    s.Files = {
        {"build.json", R"({"scenes": [{"name": "Test", "path": "scenes/Test.json"},
            {"name": "LevelA", "path": "scenes/LevelA.json"}, {"name": "LevelB", "path": "scenes/LevelB.json"}]})"},
        {"scenes/LevelA.json", LevelScene("A")},
        {"scenes/LevelB.json", LevelScene("B")},
        {"levels/A.json", LevelTemplate("A")},
        {"levels/B.json", LevelTemplate("B")},
        {"config/Scenes.json",
         R"({"type": "AdditiveSceneModeSpawnConfig", "SceneNames": ["LevelA", "LevelB"]})"},
        {"config/Addresses.json",
         R"({"type": "LevelsCollection", "_overfillStrategy": 2, "Levels": ["levels/A.json", "levels/B.json"]})"},
    };
    s.RegisterTypes = RegisterTypes;
    return s;
}

// Each request gets its own entity, so two in one frame are two signals and the spawner has to
// choose.
void Request(support::HostScene& host, int level) {
    ecs::World& world = host.GetWorld();
    world.Set(world.CreateEntity(), SpawnLevelSignal{level});
}

// Collects the names of the entities tagged as level parts, sorted so that the order in which the
// world is walked does not matter. A tagged entity whose scene object is gone shows up as (none),
// so leftovers make a comparison fail instead of being skipped.
std::vector<std::string> LevelObjects(support::HostScene& host) {
    std::vector<std::string> names;
    ecs::World& world = host.GetWorld();
    world.ForEachEntity([&](ecs::Entity e) {
        if (!world.Has<LevelEntityTag>(e)) return;
        auto* view = world.TryGet<views::EngineView>(e);
        auto* object = view ? view->SceneObject.TryGet() : nullptr;
        names.push_back(object ? object->GetName() : "(none)");
    });
    std::sort(names.begin(), names.end());
    return names;
}

// Steps until a level has spawned; returns the frames taken (or -1 after `limit`).
int StepUntilSpawned(support::HostScene& host, int limit = 120) {
    for (int frame = 1; frame <= limit; ++frame) {
        host.Step();
        // The signal lives for one frame, so it has to be looked for after every single step.
        if (host.Count<LevelSpawnedSignal>() > 0) return frame;
    }
    return -1;
}

TEST(LevelSpawnerTests, AdditiveModeReplacesTheLevelSceneBehindTheLoadingView) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    support::HostScene host(Settings(1));
    auto& view = host.Get<RecordingLoadingView>("Loading");
    auto& scenes = host.GetEngine().GetScenes();

    Request(host, 0);
    const int frames = StepUntilSpawned(host);
    ASSERT_GT(frames, 12); // more than 0.2 s of 1/60 s frames
    EXPECT_NE(scenes.TryGetSceneByName("LevelA"), nullptr);
    EXPECT_EQ(LevelObjects(host), (std::vector<std::string>{"A-root", "A-wall"}));
    EXPECT_EQ(view.Calls, (std::vector<std::string>{"show", "hide"}));
    for (std::size_t i = 1; i < view.Progress.size(); ++i)
        EXPECT_GE(view.Progress[i], view.Progress[i - 1]);
    EXPECT_LE(view.Progress.back(), 1.0f);
    host.Step();
    EXPECT_EQ(host.Count<LevelSpawnedSignal>(), 0u); // one frame only

    // The other mode's list was never prepared, so its keys can never be written.
    EXPECT_EQ(
        host.GetEngine().GetAssets().LoadConfig<LevelsCollection>("config/Addresses.json").randomIDShuffle,
        nullptr);

    Request(host, 1);
    ASSERT_GT(StepUntilSpawned(host), 12);
    EXPECT_EQ(scenes.TryGetSceneByName("LevelA"), nullptr);
    EXPECT_NE(scenes.TryGetSceneByName("LevelB"), nullptr);
    EXPECT_EQ(LevelObjects(host), (std::vector<std::string>{"B-root", "B-wall"}));
    EXPECT_EQ(host.Count<AdditiveSceneLoadOperation>(), 0u);

    const auto events = trace.Events("level");
    // Two loads write requested and spawned each, in that order, so index 3 is the second spawn.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["op"], "requested");
    EXPECT_EQ(events[0]["level"], 0);
    EXPECT_EQ(events[3]["op"], "spawned");
    EXPECT_EQ(events[3]["level"], 1);
    EXPECT_EQ(events[3]["scene"], "LevelB");
}

TEST(LevelSpawnerTests, ANegativeLevelNumberIsOneErrorNamingTheListAndTheFirstLevelIsLoaded) {
    support::MemoryPrefs prefs;
    for (int mode : {0, 1}) {
        support::HostScene host(Settings(mode));
        platform::log::LogRecorder log;
        Request(host, -3);
        ASSERT_GT(StepUntilSpawned(host), 0) << "mode " << mode;
        const auto errors = log.Messages(platform::log::Level::Error);
        // One error for the whole load, although the wait takes many frames: the number is
        // reported once, not on each frame.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(mode ? "config/Scenes.json" : "config/Addresses.json"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("-3"), std::string::npos);
        EXPECT_EQ(LevelObjects(host).size(), 2u);
    }
}

TEST(LevelSpawnerTests, AdditiveWaitComparesWithGreaterThanAndTheSwitchModeMovesTheActiveScene) {
    support::MemoryPrefs prefs;
    support::HostScene host(Settings(1));
    auto& scenes = host.GetEngine().GetScenes();
    platform::scene::Scene& main = scenes.GetActiveScene();
    auto& config =
        host.GetEngine().GetAssets().LoadConfig<AdditiveSceneModeSpawnConfig>("config/Scenes.json");
    // The spawner below gets this same config object, so the mode is set before its first run.
    config.SwitchMode = SceneSwitchMode::SetLevelSceneAsActive;

    // A group of our own over a time record we set by hand, so the boundary is exact.
    ecs::World world;
    core::TimeService time;
    ecs::Systems group(world);
    // The group gets a pointer to the local time record, so the frame lambda can set the clock by
    // writing to it.
    group.RegisterService(&time);
    group.Add<AdditiveSceneLoadSpawner>(config, nullptr, scenes);
    // Removes the request after the spawner has seen it; placed ahead of the spawner it would take
    // the request away unseen.
    group.OneFrame<SpawnLevelSignal>();
    group.Init();
    ecs::Filter<ecs::Inc<AdditiveSceneLoadOperation>> ops;
    ops.Bind(world);
    auto frame = [&](float t) {
        time.Time = t;
        // The group runs first, with the new time, and then the host's step lets the engine get on
        // with the scene load.
        group.Run();
        host.Step();
    };

    world.Set(world.CreateEntity(), SpawnLevelSignal{0});
    frame(0.0f);
    frame(AdditiveSceneLoadSpawner::WaitTime); // exactly the wait: still waiting
    EXPECT_FALSE(ops.Get<AdditiveSceneLoadOperation>(ops.GetEntity(0)).EntitiesCleared);
    // The load began at time 0, so 0.2001 is just over the 0.2 s wait and the clear step runs.
    frame(0.2001f);
    EXPECT_TRUE(ops.Get<AdditiveSceneLoadOperation>(ops.GetEntity(0)).EntitiesCleared);
    EXPECT_EQ(&scenes.GetActiveScene(), &main);
    // At most five frames, at 0.3 to 0.7; the operation's component goes when the load is done,
    // which ends the loop early.
    for (int i = 0; i < 5 && !ops.IsEmpty(); ++i)
        frame(0.3f + i * 0.1f);
    ASSERT_TRUE(ops.IsEmpty());
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "LevelA");

    world.Set(world.CreateEntity(), SpawnLevelSignal{1});
    frame(3.0f);
    frame(3.3f); // the clear step: the main scene is active again until the level has loaded
    EXPECT_EQ(&scenes.GetActiveScene(), &main);
    for (int i = 0; i < 5 && !ops.IsEmpty(); ++i)
        frame(3.4f + i * 0.1f);
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "LevelB");
    group.Destroy();
}

TEST(LevelSpawnerTests, AddressableModeCopiesTheTemplateAndTheCleanupRemovesThePreviousLevel) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    support::HostScene host(Settings(0));
    auto& view = host.Get<RecordingLoadingView>("Loading");

    Request(host, 0);
    const int frames = StepUntilSpawned(host);
    ASSERT_GT(frames, 18); // more than 0.3 s, although the template loads within two frames
    EXPECT_EQ(LevelObjects(host), (std::vector<std::string>{"A(Clone)", "A-wall"}));
    for (float p : view.Progress)
        EXPECT_LE(p, 1.0f);
    EXPECT_EQ(view.Calls, (std::vector<std::string>{"show", "hide"}));
    host.Step();

    // Two requests in one frame: one load, for the last one.
    Request(host, 5);
    Request(host, 1);
    host.Step();
    // Level 5, past the end of the two-entry list, is dropped: the two assets are the old level's
    // and one new load, where two loads would make three.
    EXPECT_EQ(host.Count<AddressableLevelAsset>(), 2u);
    EXPECT_EQ(host.Count<CleanEntityTag>(), 3u); // the old asset, its root and its element
    EXPECT_EQ(LevelObjects(host).size(), 2u);    // the old level stays until the new one stands
    ASSERT_GT(StepUntilSpawned(host), 0);
    EXPECT_EQ(LevelObjects(host), (std::vector<std::string>{"B(Clone)", "B-wall"}));
    EXPECT_EQ(host.Count<AddressableLevelAsset>(), 1u);
    EXPECT_EQ(host.Count<CleanEntityTag>(), 0u);
    host.Step();
    EXPECT_EQ(host.GetEngine().GetScenes().GetActiveScene().GetRootObjects().size(), 3u); // Host, Loading, B

    const auto events = trace.Events("level");
    // The two requests of one frame left a single requested entry, for level 1, at index 2.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2]["level"], 1);
    EXPECT_EQ(events[3]["address"], "levels/B.json");
}

TEST(LevelSpawnerTests, ARequestDuringALoadIsMergedWithItAndTheLastOneWinsInBothModes) {
    struct Case {
        const char* Name;
        std::vector<int> Levels; // requested two frames apart, all while the first one loads
        std::string Final;       // the level that stands at the end
        std::vector<std::string> Road;
    };
    // Road reads as operation plus level. With 0 then 1, the load of 0 is finished first and 1
    // follows as a load of its own; with 0, 1, 0 the last wish equals the level being loaded, so
    // one spawn is enough.
    const Case cases[] = {
        {"the same level twice (a double tap)", {0, 0}, "A", {"requested0", "merged0", "spawned0"}},
        {"another level", {0, 1}, "B", {"requested0", "merged1", "spawned0", "requested1", "spawned1"}},
        {"back to the level loading", {0, 1, 0}, "A", {"requested0", "merged1", "merged0", "spawned0"}},
    };
    support::MemoryPrefs prefs;
    for (int mode : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (mode ? ", additive" : ", addressable"));
            support::TraceCapture trace;
            support::HostScene host(Settings(mode));
            for (int level : c.Levels) {
                Request(host, level);
                // Up to three requests two frames apart take 6 frames, well inside the shorter
                // wait of 12 (0.2 s), so each later one meets a running load.
                host.Step(2);
            }
            host.Step(120); // room for two loads one after the other
            EXPECT_EQ(LevelObjects(host),
                      (mode ? std::vector<std::string>{c.Final + "-root", c.Final + "-wall"}
                            : std::vector<std::string>{c.Final + "(Clone)", c.Final + "-wall"}));
            auto& scenes = host.GetEngine().GetScenes();
            if (mode) {
                ASSERT_EQ(scenes.GetSceneCount(), 2u) << "the game scene and one level";
                EXPECT_NE(scenes.TryGetSceneByName("Level" + c.Final), nullptr);
                EXPECT_EQ(host.Count<AdditiveSceneLoadOperation>(), 0u);
            } else {
                EXPECT_EQ(scenes.GetActiveScene().GetRootObjects().size(), 3u); // Host, Loading, the copy
                EXPECT_EQ(host.Count<AddressableLevelAsset>(), 1u);
            }
            std::vector<std::string> road;
            for (const auto& e : trace.Events("level"))
                road.push_back(e["op"].get<std::string>() + std::to_string(e["level"].get<int>()));
            EXPECT_EQ(road, c.Road);
            EXPECT_EQ(host.Get<RecordingLoadingView>("Loading").Calls.back(), "hide");
        }
    }
}

TEST(LevelSpawnerTests, AddressableFailureIsLoggedEveryFrameAndTheLevelOnScreenStays) {
    support::MemoryPrefs prefs;
    auto settings = Settings(0);
    // The list itself is sound (every address names a file); the file at the second one does not
    // hold a level, which only its load can find out.
    settings.Files.push_back({"levels/Broken.json", R"({"objects": 5})"});
    // Settings has already put this path in the list; the later entry takes its place, so level 1
    // now names the broken file.
    settings.Files.push_back(
        {"config/Addresses.json",
         R"({"type": "LevelsCollection", "Levels": ["levels/A.json", "levels/Broken.json"]})"});
    support::HostScene host(settings);
    Request(host, 0);
    ASSERT_GT(StepUntilSpawned(host), 0);
    host.Step();

    platform::log::LogRecorder log;
    Request(host, 1);
    host.Step(10);
    const auto errors = log.Messages(platform::log::Level::Error);
    // Ten frames have to bring at least five errors: the load fails early and is reported again on
    // each frame it is kept.
    ASSERT_GE(errors.size(), 5u);
    EXPECT_EQ(errors.back(),
              "<color=darkblue>LevelSpawner:</color> Addresables load operation failed "
              "<color=red>FailedAdress: levels/Broken.json</color>\nLOOK AT: README.md#levels \n\n");
    // The old level goes on a spawned signal, and a failed load raises none; the loading view
    // likewise stays shown, with no hide after its last show.
    EXPECT_EQ(LevelObjects(host), (std::vector<std::string>{"A(Clone)", "A-wall"}));
    EXPECT_EQ(host.Get<RecordingLoadingView>("Loading").Calls.back(), "show");

    // The failed load holds no later request up, and goes once that request's level stands.
    Request(host, 0);
    ASSERT_GT(StepUntilSpawned(host), 0);
    host.Step();
    EXPECT_EQ(host.Count<AddressableLevelAsset>(), 1u);
    // Counted after the recovery; five more frames without a new message show that the failed load
    // is no longer reported.
    const std::size_t logged = log.Messages(platform::log::Level::Error).size();
    host.Step(5);
    EXPECT_EQ(log.Messages(platform::log::Level::Error).size(), logged) << "the failed load is still there";
}

TEST(LevelSpawnerTests, ProviderGroupOrderAndCleanupOnlyOnASpawnFrame) {
    support::MemoryPrefs prefs;
    support::HostScene host(Settings(0));
    auto& provider = host.Get<LevelSpawnerProvider>("Host");
    ecs::World world;
    ecs::Systems end(world);
    ecs::Systems main(world);
    auto group = provider.GetSystems(world, end, main);
    // The order matters: the spawned signal of the last run is cleared first, so one raised now
    // lasts until the next run; requests are cleared after the spawner has read them; cleanup
    // comes last and so sees a new signal in the run that raised it.
    ASSERT_EQ(group->Size(), 4u);
    EXPECT_EQ(group->Name(), "LevelSpawner");
    EXPECT_NE(dynamic_cast<ecs::OneFrameSystem<LevelSpawnedSignal>*>(&group->At(0)), nullptr);
    EXPECT_NE(dynamic_cast<AddressableLevelSpawner*>(&group->At(1)), nullptr);
    EXPECT_NE(dynamic_cast<ecs::OneFrameSystem<SpawnLevelSignal>*>(&group->At(2)), nullptr);
    EXPECT_NE(dynamic_cast<SpawnedLevelCleanupSystem*>(&group->At(3)), nullptr);

    ecs::Systems cleanup(world);
    cleanup.Add<SpawnedLevelCleanupSystem>();
    cleanup.Init();
    const ecs::Entity old = world.CreateEntity(), current = world.CreateEntity();
    world.Get<LevelEntityTag>(old);
    // Both entities belong to a level; only this one is marked for removal.
    world.Get<CleanEntityTag>(old);
    world.Get<LevelEntityTag>(current);
    cleanup.Run();
    EXPECT_TRUE(world.IsAlive(old)); // no new level yet
    // The marked entity goes only now that a spawned signal exists; the unmarked one must survive
    // the same run.
    world.Get<LevelSpawnedSignal>(world.CreateEntity());
    cleanup.Run();
    EXPECT_FALSE(world.IsAlive(old));
    EXPECT_TRUE(world.IsAlive(current));
    cleanup.Destroy();
}

} // namespace
