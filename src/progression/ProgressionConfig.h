#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/Prefab.h"
#include "utils/UpgradableValue.h"

#include <string>
#include <vector>

namespace progression {

/// What a shop upgrade changes in the ball settings.
enum class UpgradeEffect : int {
    RechargeTime = 0,   ///< seconds of reload after each shot
    BulletSpeed = 1,    ///< size of the launch impulse
    RicocheteCount = 2, ///< wall hits a ball survives
};

/// One upgrade the shop sells: its value and its price by level, both balance tables.
struct UpgradeEntry {
    /// Stable name, part of its storage key ("pg_upgrade_" + Id); never renamed once shipped.
    std::string Id;
    /// What the shop row calls it.
    std::string Title;
    UpgradeEffect Effect = UpgradeEffect::RechargeTime;
    /// The value at each level (level 0: the game's own setting).
    platform::scene::AssetRef<utils::UpgradableValue> Value;
    /// The price of going from each level to the next, in coins (rounded to whole coins).
    platform::scene::AssetRef<utils::UpgradableValue> Price;
    /// How the shop writes a value: "{:.2f}s" style digits after the point, and a unit.
    int Decimals = 0;
    std::string Unit;

    void Fields(platform::scene::FieldVisitor& v);
};

/// The progression balance: coins per kill, the level bonus, the star rule and the shop's
/// upgrades. Every number a designer tunes is here or in the UpgradableValue tables it names.
class ProgressionConfig final : public platform::scene::ConfigAsset {
public:
    /// Coins a default enemy gives when killed.
    int DefaultEnemyCoins = 1;
    /// Coins a fat enemy gives when killed.
    int FatEnemyCoins = 5;
    /// The level bonus of a won level by its 0-based number, before the star factor.
    platform::scene::AssetRef<utils::UpgradableValue> LevelBonus;
    /// The bonus is multiplied by StarBonusFactor[stars - 1].
    std::vector<float> StarBonusFactor{1.0f, 1.5f, 2.0f};
    /// The star rule: the nearest an enemy came to the launcher, in world units, that still earns
    /// two and three stars. A won round always earns one.
    float TwoStarsDistance = 8.0f;
    float ThreeStarsDistance = 14.0f;
    /// The rising "+N" over a kill; none shows when empty.
    platform::scene::AssetRef<platform::scene::Prefab> CoinPopup;
    int CoinPopupPool = 24;
    float CoinPopupLifetime = 0.9f; ///< seconds
    float CoinPopupRise = 2.5f;     ///< world units over its life
    /// Seconds the round-completed screen counts the coins up.
    float CountUpTime = 1.2f;
    std::vector<UpgradeEntry> Upgrades;

    /// 1 to 3 stars for a won round whose nearest enemy came `closest` units from the launcher.
    int CountStars(float closest) const;
    /// The level bonus for a won level `level` (0-based) with `stars` stars, in whole coins.
    int GetLevelBonus(int level, int stars) const;

    void Fields(platform::scene::FieldVisitor& v) override;
    /// Every table present and non-empty, amounts and distances sensible, upgrade ids unique.
    void OnLoaded() override;
};

} // namespace progression
