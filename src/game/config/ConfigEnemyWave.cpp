#include "game/config/ConfigEnemyWave.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <string>

namespace game {

void ConfigEnemyWave::Fields(platform::scene::FieldVisitor& v) {
    v.Field("EnemyWaveAmount", EnemyWaveAmount);
    v.Field("EnemyWaveTime", EnemyWaveTime);
    v.Field("EnemyFatWave", EnemyFatWave);
    v.Field("EnemyFatAmount", EnemyFatAmount);
    v.Field("PercentOrTime", PercentOrTime);
    v.Field("EnemyWavePercent", EnemyWavePercent);
    v.Field("EnemySpawnPrefab", EnemySpawnPrefab);
}

void ConfigEnemyWave::OnLoaded() {
    using platform::scene::ThrowLoadError;
    if (EnemyFatAmount.size() < EnemyFatWave.size())
        ThrowLoadError("", "/EnemyFatAmount",
                       "needs an entry for each of the " + std::to_string(EnemyFatWave.size()) +
                           " fat waves of EnemyFatWave, has " + std::to_string(EnemyFatAmount.size()));
    if (EnemyWaveAmount < 0) ThrowLoadError("", "/EnemyWaveAmount", "must not be negative");
    if (EnemyWaveAmount > 0 && !EnemySpawnPrefab)
        ThrowLoadError("", "/EnemySpawnPrefab", "a spawner template is needed for the regular waves");
}

} // namespace game
