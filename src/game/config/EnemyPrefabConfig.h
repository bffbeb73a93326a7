#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/Prefab.h"

namespace game {

/// Enemy templates and crowd settings.
class EnemyPrefabConfig final : public platform::scene::ConfigAsset {
public:
    /// The pooled walker without hit points.
    platform::scene::AssetRef<platform::scene::Prefab> DefaultEnemy;
    /// The walker with hit points and a health bar.
    platform::scene::AssetRef<platform::scene::Prefab> FatEnemy;
    /// Strength of the pull towards the crowd's centre.
    int Force = 0;
    /// Seconds between spawns.
    float SpawnTime = 0.0f;
    /// Default enemies made up front for the pool: the most that can be out at once.
    int PoolCapacity = 500;

    void Fields(platform::scene::FieldVisitor& v) override;
};

} // namespace game
