/*
 * Maps the wave schedule to its keys and then checks how the fields fit together. Missing values
 * are looked for first, then the range of each fat amount, then the pairing of the two fat lists
 * by index, and last the spawner template.
 */
#include "game/config/ConfigEnemyWave.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <cmath>
#include <string>

namespace game {

void ConfigEnemyWave::Fields(platform::scene::FieldVisitor& v) {
    v.Field("EnemyWaveAmount", EnemyWaveAmount, {0, 10000});
    v.Field("EnemyWaveTime", EnemyWaveTime, {0, 3600});
    v.Field("EnemyFatWave", EnemyFatWave);
    v.Field("EnemyFatAmount", EnemyFatAmount);
    v.Field("PercentOrTime", PercentOrTime, platform::scene::Required);
    v.Field("EnemyWavePercent", EnemyWavePercent, {0, 10000});
    v.Field("EnemySpawnPrefab", EnemySpawnPrefab, platform::scene::Required);
}

void ConfigEnemyWave::OnLoaded() {
    using platform::scene::ThrowLoadError;
    const auto unset = [](const std::vector<int>& list) { return list.size() == 1 && list[0] == Unset; };
    if (EnemyWaveAmount == Unset)
        ThrowLoadError("", "/EnemyWaveAmount", "the number of regular waves is missing");
    if (std::isnan(EnemyWaveTime)) ThrowLoadError("", "/EnemyWaveTime", "the time between waves is missing");
    // The wait and the threshold are both required, whichever of the two modes PercentOrTime
    // selects.
    if (std::isnan(EnemyWavePercent))
        ThrowLoadError("", "/EnemyWavePercent", "the threshold of live enemies is missing");
    if (unset(EnemyFatWave)) ThrowLoadError("", "/EnemyFatWave", "the fat waves are missing ([] for none)");
    if (unset(EnemyFatAmount))
        ThrowLoadError("", "/EnemyFatAmount", "the fat amounts are missing ([] for none)");
    // This runs after the unset test; otherwise the marker, a negative number, would be reported
    // as a bad entry 0 instead of a missing list.
    for (std::size_t i = 0; i < EnemyFatAmount.size(); ++i)
        if (EnemyFatAmount[i] < 0 || EnemyFatAmount[i] > 100)
            ThrowLoadError("", "/EnemyFatAmount/" + std::to_string(i),
                           "expected 0 to 100 fat enemies per point");
    // Fat waves {3, 1} with amounts {2} fail, as the second wave has no amount; surplus amounts
    // are accepted.
    if (EnemyFatAmount.size() < EnemyFatWave.size())
        ThrowLoadError("", "/EnemyFatAmount",
                       "needs an entry for each of the " + std::to_string(EnemyFatWave.size()) +
                           " fat waves of EnemyFatWave, has " + std::to_string(EnemyFatAmount.size()));
    if (EnemyWaveAmount > 0 && !EnemySpawnPrefab)
        ThrowLoadError("", "/EnemySpawnPrefab", "a spawner template is needed for the regular waves");
}

} // namespace game
