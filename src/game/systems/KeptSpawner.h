#pragma once

#include "game/templates/EnemySpawnerTemplate.h"
#include "platform/ecs/World.h"
#include "platform/scene/GameObject.h"
#include "views/EngineView.h"

namespace game {

/// The spawner copy the level keeps under the object of the wave entity `wave`, or null: wave
/// entities made without a level object (or a level whose spawner cannot be kept) start their
/// waves from a fresh copy, as they always did.
inline EnemySpawnerTemplate* TryGetKeptSpawner(ecs::World& world, ecs::Entity wave) {
    const auto* view = world.TryGet<views::EngineView>(wave);
    const platform::scene::GameObject* object = view ? view->SceneObject.TryGet() : nullptr;
    return object ? EnemySpawnerTemplate::TryGetKept(*object) : nullptr;
}

} // namespace game
