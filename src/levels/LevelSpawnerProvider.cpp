/*
 * Builds the level module's system group for the mode set in the scene's data. GetSystems first
 * prepares that mode's level list, then asks for the matching spawner and places it among the
 * signal removals and the cleanup. An empty list reference is logged and leaves the group without
 * a spawner, while the other systems are still added.
 */
#include "levels/LevelSpawnerProvider.h"

#include "levels/AdditiveSceneLoadSpawner.h"
#include "levels/AddressableLevelSpawner.h"
#include "levels/SpawnedLevelCleanupSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace levels {

void LevelSpawnerProvider::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_spawnerMode", _spawnerMode, {0, 1});
    v.Field("_additiveSceneSpawnerConfig", _additiveSceneSpawnerConfig);
    v.Field("_levels", _levels);
    v.Field("_levelLoadingView", _levelLoadingView);
}

namespace {
// A scene whose level list for its mode is empty cannot play a level: said once, at start.
bool Present(const platform::scene::AssetRefBase& ref, const platform::scene::GameObject& object,
             const char* field) {
    if (ref.TryGetObject()) return true;
    platform::log::Log::Error("LevelSpawnerProvider on \"{}\": {} is empty, so no level can be loaded",
                              object.GetName(), field);
    return false;
}
} // namespace

std::unique_ptr<ecs::Systems> LevelSpawnerProvider::GetSystems(ecs::World& world, ecs::Systems&,
                                                               ecs::Systems&) {
    auto group = std::make_unique<ecs::Systems>(world, std::string(GroupName));
    InitSpawnerConfigByMode(_spawnerMode);
    // Runs before the spawner, so last frame's announcement is gone while a new one stays visible
    // to the cleanup at the end of the group.
    group->OneFrame<LevelSpawnedSignal>();
    if (auto spawner = GetSystemsByMode(_spawnerMode)) group->Add(std::move(spawner));
    // Comes after the spawner, which must see a request before it is removed; with no spawner the
    // request is dropped unanswered.
    group->OneFrame<SpawnLevelSignal>();
    group->Add<SpawnedLevelCleanupSystem>();
    return group;
}

void LevelSpawnerProvider::InitSpawnerConfigByMode(LevelSpawnerMode mode) {
    const auto& object = GetGameObject();
    const bool additive = mode == LevelSpawnerMode::sceneAdditive;
    const bool addressable = mode != LevelSpawnerMode::sceneAdditive;
    if (addressable && Present(_levels, object, "_levels")) _levels->Init();
    // Of the two declared modes just sceneAdditive passes here; any other value, say 2, would
    // prepare both lists.
    if (additive || (addressable && mode != LevelSpawnerMode::addresable))
        if (Present(_additiveSceneSpawnerConfig, object, "_additiveSceneSpawnerConfig"))
            _additiveSceneSpawnerConfig->Init();
}

std::unique_ptr<ecs::IRunSystem> LevelSpawnerProvider::GetSystemsByMode(LevelSpawnerMode mode) {
    if (mode == LevelSpawnerMode::sceneAdditive) {
        // InitSpawnerConfigByMode has already logged the empty reference, so null is returned
        // without a second message.
        if (!_additiveSceneSpawnerConfig) return nullptr;
        return std::make_unique<AdditiveSceneLoadSpawner>(*_additiveSceneSpawnerConfig.TryGet(),
                                                          _levelLoadingView.TryGet(),
                                                          GetGameObject().GetSceneManager());
    }
    if (!_levels) return nullptr;
    return std::make_unique<AddressableLevelSpawner>(*_levels.TryGet(), _levelLoadingView.TryGet());
}

} // namespace levels
