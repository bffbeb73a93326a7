#include "game/config/ConfigEnemy.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

namespace game {

void ConfigEnemy::Fields(platform::scene::FieldVisitor& v) {
    v.Field("SpawnFatPoint", SpawnFatPoint);
    v.Field("EnemyAmount", EnemyAmount);
    v.Field("EnemySpeed", EnemySpeed);
    v.Field("EnemyPrefab", EnemyPrefab);
    v.Field("EnemyFatLife", EnemyFatLife);
    v.Field("EnemyFatPrefab", EnemyFatPrefab);
    v.Field("DestinationPoints", DestinationPoints);
}

void ConfigEnemy::OnLoaded() {
    using platform::scene::ThrowLoadError;
    if (DestinationPoints.empty())
        ThrowLoadError("", "/DestinationPoints", "at least one destination point is needed");
    if (EnemyAmount < 0) ThrowLoadError("", "/EnemyAmount", "must not be negative");
    if (!(EnemySpeed >= 0.0f)) ThrowLoadError("", "/EnemySpeed", "must not be negative");
    if (!SpawnFatPoint.empty() && !EnemyFatPrefab)
        ThrowLoadError("", "/EnemyFatPrefab", "fat spawn points are set but no fat enemy template");
}

} // namespace game
