#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/Prefab.h"

#include <limits>
#include <vector>

namespace game {

/// A level's wave schedule: how many regular waves, when each further one may start (after a
/// wait, or once few enough enemies are left), and which fat waves come with which of them.
class ConfigEnemyWave final : public platform::scene::ConfigAsset {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    /// Every fat wave needs its amount and every wave a spawner: a file that breaks this is an
    /// error at load, not a fault in play.
    void OnLoaded() override;

    // Numbers and lists start unset: a field a file leaves out is a load error, not a silent zero
    // that would, say, win the level at once.
    static constexpr int Unset = std::numeric_limits<int>::min();

    int EnemyWaveAmount = Unset;
    /// Time mode: seconds before each further regular wave.
    float EnemyWaveTime = std::numeric_limits<float>::quiet_NaN();
    /// Per fat wave: the number of regular waves still to come at which it appears.
    std::vector<int> EnemyFatWave{Unset};
    /// Per fat wave (same index): fat enemies per fat spawn point.
    std::vector<int> EnemyFatAmount{Unset};
    /// True: threshold mode; false: time mode.
    bool PercentOrTime = false;
    /// Threshold mode: a further wave may start once at most this many enemies live (a count).
    float EnemyWavePercent = std::numeric_limits<float>::quiet_NaN();
    /// The spawner; its object carries an EnemySpawnerTemplate.
    platform::scene::AssetRef<platform::scene::Prefab> EnemySpawnPrefab;
};

} // namespace game
