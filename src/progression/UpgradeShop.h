#pragma once
// The shop's book: each upgrade's level lives in the preferences store under "pg_upgrade_" + its
// id, its value and price come from the balance tables. A purchase takes the coins and raises the
// level in one flush of the store, so a process killed at any moment keeps both or neither.

#include "currency/WalletsFacade.h"
#include "game/config/ConfigBullet.h"
#include "progression/ProgressionConfig.h"

#include <string>

namespace progression {

class UpgradeShop {
public:
    static constexpr const char* UPGRADE_SAVE_KEY = "pg_upgrade_";
    /// Levels stop here: far past any table a designer writes, and a price or value that keeps
    /// growing geometrically still fits a float.
    static constexpr int MaxLevel = 1000;

    /// `config` is not owned and outlives the shop.
    explicit UpgradeShop(const ProgressionConfig& config) : _config(&config) {}

    int Count() const { return static_cast<int>(_config->Upgrades.size()); }
    const UpgradeEntry& Get(int upgrade) const {
        return _config->Upgrades.at(static_cast<std::size_t>(upgrade));
    }
    /// The saved level of `upgrade`, 0 when never bought, clamped to 0 .. MaxLevel.
    int GetLevel(int upgrade) const;
    /// The upgrade's value at `level`.
    float GetValue(int upgrade, int level) const;
    /// Coins the next level of `upgrade` costs; -1 once it is at MaxLevel.
    int GetPrice(int upgrade) const;
    bool CanBuy(int upgrade, const currency::WalletsFacade& wallets) const;

    enum class Outcome { Bought, CannotPay, AtMaxLevel, NoSuchUpgrade };
    /// Takes the price from the player's wallet and raises the level, in one flush of the store.
    /// Anything but Bought changes nothing.
    Outcome Buy(int upgrade, currency::WalletsFacade& wallets);
    /// Saves every upgrade at `level` (the command line's start with upgrades), in one flush.
    void SetAllLevels(int level);

    /// `base` with every upgrade's value at its saved level written over the field it changes.
    void Apply(const game::ConfigBullet& base, game::ConfigBullet& tuned) const;

private:
    std::string Key(int upgrade) const;

    const ProgressionConfig* _config;
};

} // namespace progression
