#pragma once

#include "game/config/ConfigBullet.h"
#include "progression/UpgradeShop.h"

namespace progression {

/// The shop's book and the ball settings the round plays with: the game's own settings with the
/// bought upgrades written over them, brought up to date after every purchase. Owned by the
/// progression provider.
class UpgradeService {
public:
    /// Neither is owned; both outlive the service.
    UpgradeService(const ProgressionConfig& config, const game::ConfigBullet& base)
        : Shop(config), _base(&base) {
        Refresh();
    }

    /// Writes the saved upgrade levels over the game's settings again.
    void Refresh() { Shop.Apply(*_base, Tuned); }

    UpgradeShop Shop;
    /// Handed to the game's systems in place of the asset.
    game::ConfigBullet Tuned;

private:
    const game::ConfigBullet* _base;
};

} // namespace progression
