#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/Prefab.h"

namespace game {

/// Ball settings: the shot, the reload, gate copies, ricochets and the removal effect.
class ConfigBullet final : public platform::scene::ConfigAsset {
public:
    /// Seconds of reload after each shot.
    float RechargeTime = 0.5f;
    /// Size of the launch impulse; a gate copy's speed is later limited to a tenth of it.
    float BulletSpeed = 100.0f;
    /// The ball, built into the pool.
    platform::scene::AssetRef<platform::scene::Prefab> BulletPrefab;
    /// Sideways push given to gate copies, per unit of their multiply point's offset.
    float MultiplyForce = 10.0f;
    /// Wall hits a ball survives: it is removed at this many.
    int RicocheteCount = 3;
    /// The effect left where a ball is removed.
    platform::scene::AssetRef<platform::scene::Prefab> DeadVFX;

    void Fields(platform::scene::FieldVisitor& v) override;
    void OnLoaded() override;
};

} // namespace game
