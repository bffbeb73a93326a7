/*
 * Maps the enemy settings to their keys, then checks the loaded result as a whole. The check
 * relies on the unset defaults from the header: a value still holding its marker was not supplied.
 */
#include "game/config/ConfigEnemy.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <cmath>

namespace game {

void ConfigEnemy::Fields(platform::scene::FieldVisitor& v) {
    v.Field("SpawnFatPoint", SpawnFatPoint);
    v.Field("EnemyAmount", EnemyAmount, {0, 10000});
    v.Field("EnemySpeed", EnemySpeed, {0, 100});
    v.Field("EnemyPrefab", EnemyPrefab);
    v.Field("EnemyFatLife", EnemyFatLife, {1, 1000});
    v.Field("EnemyFatPrefab", EnemyFatPrefab);
    v.Field("DestinationPoints", DestinationPoints);
}

void ConfigEnemy::OnLoaded() {
    using platform::scene::ThrowLoadError;
    if (DestinationPoints.empty())
        ThrowLoadError("", "/DestinationPoints", "at least one destination point is needed");
    // Unset is the lowest int, far outside the 0 to 10000 given in Fields, so a real amount, zero
    // included, is not mistaken for it.
    if (EnemyAmount == Unset) ThrowLoadError("", "/EnemyAmount", "the enemies per wave are missing");
    if (std::isnan(EnemySpeed)) ThrowLoadError("", "/EnemySpeed", "the walking speed is missing");
    if (EnemyFatLife == Unset) ThrowLoadError("", "/EnemyFatLife", "the fat enemy's hit points are missing");
    // An empty list passes and means no fat enemies; just the single default point with a NaN x
    // counts as missing.
    if (SpawnFatPoint.size() == 1 && std::isnan(SpawnFatPoint[0].x))
        ThrowLoadError("", "/SpawnFatPoint", "the fat spawn points are missing ([] for none)");
    if (!SpawnFatPoint.empty() && !EnemyFatPrefab)
        ThrowLoadError("", "/EnemyFatPrefab", "fat spawn points are set but no fat enemy template");
}

} // namespace game
