#include "autoplay/RoundWatch.h"

#include "autoplay/Picture.h"
#include "platform/app/Engine.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/Trace.h"
#include "states/StateComponents.h"
#include "ui/ECSUIScreen.h"

#include <vector>

namespace autoplay {

namespace {
template <class T>
bool Exists(const ecs::World& world) {
    const ecs::IPool* pool = world.TryGetPool(ecs::TypeIdOf<T>());
    return pool && pool->Count() > 0;
}
} // namespace

RoundWatch::RoundWatch(platform::app::Engine& engine, const RoundWatchSettings& settings)
    : _engine(&engine), _settings(settings) {}

LiveCounts RoundWatch::Count(platform::app::Engine& engine) {
    LiveCounts counts;
    if (const ecs::World* world = Picture::TryFindWorld(engine)) counts.Entities = world->EntityCount();
    auto& scenes = engine.GetScenes();
    std::vector<ui::ECSUIScreen*> screens;
    auto add = [&](const platform::scene::Scene& scene) {
        counts.Objects += scene.GetObjectCount();
        for (const platform::scene::GameObject* root : scene.GetRootObjects())
            root->GetComponentsInChildren(screens, true);
    };
    add(scenes.GetKeptScene());
    for (const platform::scene::Scene* scene : scenes.GetLoadedScenes()) {
        add(*scene);
        // Levels are the scenes after the start-up and game scenes in the build list.
        if (scene->GetBuildIndex() > 1) counts.Level += (counts.Level.empty() ? "" : "+") + scene->GetName();
    }
    counts.Screens = screens.size();
    return counts;
}

RoundWatch::Phase RoundWatch::ReadPhase() const {
    const ecs::World* world = Picture::TryFindWorld(*_engine);
    if (!world) return Phase::None;
    if (Exists<states::GamePlayState>(*world)) return Phase::Playing;
    if (Exists<states::RoundCompletedState>(*world)) return Phase::Completed;
    if (Exists<states::RoundFailedState>(*world)) return Phase::Failed;
    if (Exists<states::RestartRoundState>(*world)) return Phase::Restart;
    if (Exists<states::NextLevelState>(*world)) return Phase::NextLevel;
    return Phase::None;
}

void RoundWatch::Compare(LiveCounts counts) {
    counts.Round = _started;
    platform::Trace::Get().Emit("live", {{"round", counts.Round},
                                         {"level", counts.Level},
                                         {"entities", counts.Entities},
                                         {"objects", counts.Objects},
                                         {"screens", counts.Screens}});
    const std::string key = counts.Level + "#" + std::to_string(counts.Screens);
    auto [it, first] = _lastStart.try_emplace(key, counts);
    if (first) return;
    const LiveCounts before = it->second;
    it->second = counts;
    if (before.Entities == counts.Entities && before.Objects == counts.Objects) return;
    _failure = "leak check: round " + std::to_string(counts.Round) + " on " + counts.Level +
               " started with " + std::to_string(counts.Entities) + " entities and " +
               std::to_string(counts.Objects) + " scene objects; its previous start (round " +
               std::to_string(before.Round) + ") had " + std::to_string(before.Entities) + " and " +
               std::to_string(before.Objects);
    platform::log::Log::Error(_failure);
    _quit = true;
}

void RoundWatch::EndFrame() {
    const Phase phase = ReadPhase();
    // The last frame before play: the level is spawned and cleaned, the tap-to-start screen waits.
    if (_settings.LeakCheck && phase == Phase::NextLevel) {
        _beforePlay = Count(*_engine);
        _haveBeforePlay = true;
    }
    if (phase != _phase) {
        if (phase == Phase::Playing) {
            ++_started;
            if (_settings.LeakCheck && _haveBeforePlay) Compare(_beforePlay);
            _haveBeforePlay = false;
        } else if (phase == Phase::Completed || phase == Phase::Failed) {
            ++_ended;
            if (_settings.Rounds >= 0 && _ended >= _settings.Rounds) _quit = true;
        }
        _phase = phase;
    }
}

} // namespace autoplay
