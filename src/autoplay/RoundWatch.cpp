/*
 * Takes a snapshot of live entities, scene objects and screens while the next level waits to
 * start, and compares it with stored ones once play begins. EndFrame drives everything: it reads
 * the phase from the state components in the world, renews the snapshot, and acts only when the
 * phase changes. Compare keeps two sets of baselines, one by screen count and one by level and
 * screen count, and passes a mismatch to Fail, which writes the report and requests the quit.
 * Count stands apart from this state and can be called at other times.
 */
#include "autoplay/RoundWatch.h"

#include "autoplay/Picture.h"
#include "levels/LevelSignals.h"
#include "platform/app/Engine.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/Trace.h"
#include "states/StateComponents.h"
#include "ui/ECSUIScreen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace autoplay {

namespace {
// Counts the object itself plus all its descendants by recursion, so a root with two childless
// children gives 3.
std::size_t Subtree(const platform::scene::GameObject& object) {
    std::size_t count = 1;
    for (const platform::scene::Transform* child : object.GetTransform().GetChildren())
        count += Subtree(child->GetGameObject());
    return count;
}

template <class T>
bool Exists(const ecs::World& world) {
    // The pool may be absent, which here means the same as an empty one: no entity is in that
    // state.
    const ecs::IPool* pool = world.TryGetPool(ecs::TypeIdOf<T>());
    return pool && pool->Count() > 0;
}
} // namespace

// Keeps a pointer to the engine, so the engine must outlive this object; the settings are copied.
RoundWatch::RoundWatch(platform::app::Engine& engine, const RoundWatchSettings& settings)
    : _engine(&engine), _settings(settings) {}

// Gathers entity figures from the world's pools and object figures from the kept and loaded
// scenes. `except` is matched against both component type names and root object names.
LiveCounts RoundWatch::Count(platform::app::Engine& engine, const std::vector<std::string>& except) {
    LiveCounts counts;
    // Without a world the entity figures stay at zero, while scenes and screens are still counted.
    if (const ecs::World* world = Picture::TryFindWorld(engine)) {
        counts.Entities = world->EntityCount();
        const ecs::IPool* level = world->TryGetPool(ecs::TypeIdOf<levels::LevelEntityTag>());
        // With 120 entities of which 90 carry the level tag, 30 remain as base. Excluding a type
        // held by 2 untagged entities then lowers these to 118 and 28.
        counts.BaseEntities = counts.Entities - (level ? level->Count() : 0);
        for (std::uint32_t i = 0; i < world->PoolCount(); ++i) {
            const ecs::IPool& pool = world->PoolAt(i);
            // Emptied pools are left out, so a type whose last entity is gone looks the same as
            // one that was never used.
            if (pool.Count() == 0) continue;
            const std::string type(pool.TypeName());
            if (std::find(except.begin(), except.end(), type) != except.end()) {
                // Such entities are signals of their own: one component each, none of the level's.
                counts.Entities -= pool.Count();
                counts.BaseEntities -= pool.Count();
                continue;
            }
            counts.ByType[type] = pool.Count();
        }
    }
    auto& scenes = engine.GetScenes();
    std::vector<ui::ECSUIScreen*> screens;

    // Root objects named in `except` are left out with everything under them.
    auto skipped = [&](const platform::scene::Scene& scene) {
        std::size_t count = 0;
        for (const platform::scene::GameObject* root : scene.GetRootObjects())
            if (std::find(except.begin(), except.end(), root->GetName()) != except.end())
                count += Subtree(*root);
        return count;
    };
    // The base starts with the kept scene; the loop below adds only loaded scenes whose build
    // index is 0 or 1.
    counts.BaseObjects = scenes.GetKeptScene().GetObjectCount() - skipped(scenes.GetKeptScene());
    auto add = [&](const platform::scene::Scene& scene) {
        counts.Objects += scene.GetObjectCount() - skipped(scene);
        // One vector gathers the screens of all scenes, including those under excluded roots:
        // `skipped` lowers object counts only.
        for (const platform::scene::GameObject* root : scene.GetRootObjects())
            root->GetComponentsInChildren(screens, true);
    };
    add(scenes.GetKeptScene());
    for (const platform::scene::Scene* scene : scenes.GetLoadedScenes()) {
        add(*scene);
        // Levels are the scenes after the start-up and game scenes in the build list.
        if (scene->GetBuildIndex() > 1)
            counts.Level += (counts.Level.empty() ? "" : "+") + scene->GetName();
        else
            counts.BaseObjects += scene->GetObjectCount() - skipped(*scene);
    }
    counts.Screens = screens.size();
    return counts;
}

// The order of the tests decides when several state components exist at once: play wins over a
// result, and a result over restart or next level.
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

// Builds the message from the two counts that differ, then adds the per-component differences as a
// hint to what was left behind. The comparison itself has already been made by the caller.
void RoundWatch::Fail(const LiveCounts& now, const LiveCounts& before, const char* what, std::size_t nowCount,
                      std::size_t beforeCount) {
    _failure = "leak check: round " + std::to_string(now.Round) + " on " + now.Level + " started with " +
               std::to_string(nowCount) + " " + what + "; the start of round " +
               std::to_string(before.Round) + " on " + before.Level + " had " + std::to_string(beforeCount);
    std::string changed;
    // Equal counts are not mentioned, and growth gets an explicit plus sign: 5 now against 3
    // before reads "+2", the reverse "-2".
    auto mention = [&](const std::string& type, long long difference) {
        if (difference == 0) return;
        changed += (changed.empty() ? "" : ", ") + type + " " + (difference > 0 ? "+" : "") +
                   std::to_string(difference);
    };
    for (const auto& [type, count] : now.ByType) {
        auto it = before.ByType.find(type);
        // The count is widened to a signed type before subtracting, since an unsigned difference
        // would wrap when the number fell.
        mention(type, static_cast<long long>(count) - (it == before.ByType.end() ? 0 : it->second));
    }
    // The loop above sees only types present now; this one adds those that have vanished, with
    // their whole former count as the loss.
    for (const auto& [type, count] : before.ByType)
        if (!now.ByType.count(type)) mention(type, -static_cast<long long>(count));
    if (!changed.empty()) _failure += " (entities by component: " + changed + ")";
    platform::log::Log::Error(_failure);
    _quit = true;
}

void RoundWatch::Compare(LiveCounts counts) {
    // The snapshot was taken before the round was counted, so it gets its number here. EndFrame
    // must raise `_started` first for the first round to be 1.
    counts.Round = _started;
    platform::Trace::Get().Emit("live", {{"round", counts.Round},
                                         {"level", counts.Level},
                                         {"entities", counts.Entities},
                                         {"objects", counts.Objects},
                                         {"baseEntities", counts.BaseEntities},
                                         {"baseObjects", counts.BaseObjects},
                                         {"screens", counts.Screens},
                                         {"byType", counts.ByType}});
    // The first snapshot for a given number of screens only sets the baseline, because building
    // another screen may add objects of its own.
    if (auto [it, first] = _lastBase.try_emplace(counts.Screens, counts); !first) {
        // The newest counts replace the baseline before the check, so each comparison is with the
        // latest round that had this many screens, not with the first one.
        const LiveCounts before = std::exchange(it->second, counts);
        // Any difference fails, a drop as well as a rise.
        if (counts.BaseEntities != before.BaseEntities)
            return Fail(counts, before, "entities outside the level", counts.BaseEntities,
                        before.BaseEntities);
        if (counts.BaseObjects != before.BaseObjects)
            return Fail(counts, before, "scene objects outside the level", counts.BaseObjects,
                        before.BaseObjects);
    }
    // The key joins level and screens, for example "A#4", so rounds on one level are compared only
    // when equally many screens exist. This check is reached only if the base counts agreed.
    if (auto [it, first] =
            _lastStart.try_emplace(counts.Level + "#" + std::to_string(counts.Screens), counts);
        !first) {
        const LiveCounts before = std::exchange(it->second, counts);
        if (counts.Entities != before.Entities)
            return Fail(counts, before, "entities", counts.Entities, before.Entities);
        if (counts.Objects != before.Objects)
            return Fail(counts, before, "scene objects", counts.Objects, before.Objects);
    }
}

void RoundWatch::EndFrame() {
    const Phase phase = ReadPhase();
    // The last frame before play: the level is spawned and cleaned, the tap-to-start screen waits.
    if (_settings.LeakCheck && phase == Phase::NextLevel) {
        // Overwritten on each frame of this phase, so the snapshot left when play begins is the
        // latest one.
        _beforePlay = Count(*_engine, _settings.LeakCheckExcept);
        _haveBeforePlay = true;
    }
    // Acting only on a change counts a state once, however many frames it lasts.
    if (phase != _phase) {
        if (phase == Phase::Playing) {
            ++_started;
            // A round entered without a preceding next-level frame is counted but not compared.
            // Clearing the flag afterwards keeps an old snapshot from being used for a later
            // round.
            if (_settings.LeakCheck && _haveBeforePlay) Compare(_beforePlay);
            _haveBeforePlay = false;
        } else if (phase == Phase::Completed || phase == Phase::Failed) {
            ++_ended;
            // With Rounds at 3 the third result requests the quit; with 0 the first one does, and
            // a negative value sets no limit.
            if (_settings.Rounds >= 0 && _ended >= _settings.Rounds) _quit = true;
        }
        _phase = phase;
    }
}

} // namespace autoplay
