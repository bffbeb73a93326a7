/*
 * Describes the ball settings to a field visitor and checks them after loading. Fields gives names
 * and ranges; OnLoaded then applies the stricter rules and throws at the first broken one, naming
 * the asset's path and the field.
 */
#include "game/config/ConfigBullet.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"

#include <cmath>

namespace game {

void ConfigBullet::Fields(platform::scene::FieldVisitor& v) {
    v.Field("RechargeTime", RechargeTime, {0, 60});
    // The range begins at 0, but OnLoaded refuses 0 here, and likewise for RicocheteCount.
    v.Field("BulletSpeed", BulletSpeed, {0, 1000});
    v.Field("BulletPrefab", BulletPrefab);
    v.Field("MultiplyForce", MultiplyForce, {0, 1000});
    v.Field("RicocheteCount", RicocheteCount, {0, 100});
    v.Field("DeadVFX", DeadVFX);
}

void ConfigBullet::OnLoaded() {
    using platform::scene::ThrowLoadError;
    // The finite test is needed because NaN < 0 is false, so the comparison alone would let NaN
    // through.
    if (!std::isfinite(RechargeTime) || RechargeTime < 0.0f)
        ThrowLoadError(GetPath(), "/RechargeTime", "expected a number of seconds, 0 or more");
    if (!std::isfinite(BulletSpeed) || BulletSpeed <= 0.0f)
        ThrowLoadError(GetPath(), "/BulletSpeed", "expected a number greater than 0");
    if (!std::isfinite(MultiplyForce))
        ThrowLoadError(GetPath(), "/MultiplyForce", "expected a finite number");
    if (RicocheteCount < 1)
        ThrowLoadError(GetPath(), "/RicocheteCount", "expected a whole number, 1 or more");
    if (!BulletPrefab.TryGet()) ThrowLoadError(GetPath(), "/BulletPrefab", "expected the ball prefab's path");
    if (!DeadVFX.TryGet()) ThrowLoadError(GetPath(), "/DeadVFX", "expected the removal effect prefab's path");
}

} // namespace game
