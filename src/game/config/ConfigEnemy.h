#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/Prefab.h"

#include <glm/vec3.hpp>

#include <limits>
#include <vector>

namespace game {

/// Enemy settings of a level's spawner: how many default enemies a wave brings, how fast all
/// enemies walk, the fat enemy's template and hit points, and where fat enemies stand and head.
class ConfigEnemy final : public platform::scene::ConfigAsset {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    /// Fat enemies need a destination and an agent-carrying template; a file without them is an
    /// error at load, not a fault in play.
    void OnLoaded() override;

    // Numbers and lists start unset: a field a file leaves out is a load error, not a silent zero.
    static constexpr int Unset = std::numeric_limits<int>::min();
    static constexpr float UnsetPoint = std::numeric_limits<float>::quiet_NaN();

    /// Where fat enemies appear; only x and z are used.
    std::vector<glm::vec3> SpawnFatPoint{glm::vec3(UnsetPoint)};
    /// Default enemies (spawn signals) per regular wave.
    int EnemyAmount = Unset;
    /// Walking speed of every enemy, units per second.
    float EnemySpeed = std::numeric_limits<float>::quiet_NaN();
    /// Kept for the editor; no system reads it.
    platform::scene::AssetRef<platform::scene::Prefab> EnemyPrefab;
    /// Hit points of a fat enemy.
    int EnemyFatLife = Unset;
    platform::scene::AssetRef<platform::scene::Prefab> EnemyFatPrefab;
    /// Walking targets of fat enemies and destinations of the signals; at least one.
    std::vector<glm::vec3> DestinationPoints;
};

} // namespace game
