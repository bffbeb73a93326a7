/*
 * Keeps upgrade levels in the preferences store, looks up their values and prices in the balance
 * tables, sells the next level and writes the results over the ball settings. No level is cached:
 * each query reads the store, so a change by Buy or SetAllLevels shows in the next GetPrice. The
 * tuned settings follow only when Apply runs again. Get throws on a bad index, so CanBuy and Buy
 * check the range before using it.
 */
#include "progression/UpgradeShop.h"

#include "platform/prefs/Prefs.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace progression {

std::string UpgradeShop::Key(int upgrade) const {
    // Keyed by Id and not by position: reordering the list keeps the saved levels, while changing
    // an Id makes that upgrade read as level 0.
    return UPGRADE_SAVE_KEY + Get(upgrade).Id;
}

int UpgradeShop::GetLevel(int upgrade) const {
    // Clamped on reading, so a stored number outside the range can't reach the table lookups.
    return std::clamp(platform::prefs::Prefs::Get().GetInt(Key(upgrade), 0), 0, MaxLevel);
}

float UpgradeShop::GetValue(int upgrade, int level) const {
    const utils::UpgradableValue* table = Get(upgrade).Value.TryGet();
    return table && !table->Values().empty() ? table->Value(std::clamp(level, 0, MaxLevel)) : 0.0f;
}

int UpgradeShop::GetPrice(int upgrade) const {
    const int level = GetLevel(upgrade);
    const utils::UpgradableValue* table = Get(upgrade).Price.TryGet();
    // -1 stands both for the last level and for a missing or empty price table; Buy reports either
    // as AtMaxLevel.
    if (level >= MaxLevel || !table || table->Values().empty()) return -1;
    // The entry at the current level is the price of leaving it: an upgrade at level 0 pays the
    // table's value for 0 to reach level 1.
    const double price = std::round(double(table->Value(level)));
    // A table that grows past any purse is a price nobody can pay, not a wrapped one.
    if (!(price < 2'000'000'000.0)) return std::numeric_limits<int>::max();
    // NaN fails the comparison above and has already returned the maximum; a negative table value
    // becomes a price of 0.
    return static_cast<int>(std::max(price, 0.0));
}

bool UpgradeShop::CanBuy(int upgrade, const currency::WalletsFacade& wallets) const {
    if (upgrade < 0 || upgrade >= Count() || wallets.Wallets.empty()) return false;
    const int price = GetPrice(upgrade);
    return price >= 0 && wallets.Wallets.front().Amount() >= price;
}

UpgradeShop::Outcome UpgradeShop::Buy(int upgrade, currency::WalletsFacade& wallets) {
    if (upgrade < 0 || upgrade >= Count() || wallets.Wallets.empty()) return Outcome::NoSuchUpgrade;
    // Read before the new level is stored, since GetPrice depends on the saved level and would
    // afterwards give the price of the level after it.
    const int price = GetPrice(upgrade);
    // Must come before the coin check, which a price of -1 would pass, and the subtraction would
    // then add a coin.
    if (price < 0) return Outcome::AtMaxLevel;
    currency::Wallet& player = wallets.Player();
    if (player.Amount() < price) return Outcome::CannotPay;
    const int level = GetLevel(upgrade) + 1;
    // The level is only set here; the wallet's own save below flushes it together with the coins,
    // in one transaction of the store.
    platform::prefs::Prefs::Get().SetInt(Key(upgrade), level);
    player.SetAmount(player.Amount() - price);
    platform::Trace::Get().Emit("purchase", {{"op", "bought"},
                                             {"upgrade", Get(upgrade).Id},
                                             {"level", level},
                                             {"price", price},
                                             {"coins", player.Amount()}});
    return Outcome::Bought;
}

void UpgradeShop::SetAllLevels(int level) {
    platform::prefs::Prefs& prefs = platform::prefs::Prefs::Get();
    for (int i = 0; i < Count(); ++i)
        prefs.SetInt(Key(i), std::clamp(level, 0, MaxLevel));
    prefs.Flush();
}

void UpgradeShop::Apply(const game::ConfigBullet& base, game::ConfigBullet& tuned) const {
    // Starts again from the base settings, so an upgrade that is skipped below leaves the game's
    // own value and not one from an earlier Apply.
    tuned.RechargeTime = base.RechargeTime;
    tuned.BulletSpeed = base.BulletSpeed;
    tuned.BulletPrefab = base.BulletPrefab;
    tuned.MultiplyForce = base.MultiplyForce;
    tuned.RicocheteCount = base.RicocheteCount;
    tuned.DeadVFX = base.DeadVFX;
    // Entries apply in list order; where two share an effect, the later one that writes a value
    // wins.
    for (int i = 0; i < Count(); ++i) {
        const float value = GetValue(i, GetLevel(i));
        if (!std::isfinite(value)) continue;
        switch (Get(i).Effect) {
        case UpgradeEffect::RechargeTime:
            tuned.RechargeTime = std::max(value, 0.0f);
            break;
        case UpgradeEffect::BulletSpeed:
            // GetValue gives 0 for a missing table, and the base speed then stays.
            if (value > 0.0f) tuned.BulletSpeed = value;
            break;
        case UpgradeEffect::RicocheteCount:
            // Rounded to the nearest whole number, halves away from zero: 2.5 becomes 3, and 0 is
            // raised to 1.
            tuned.RicocheteCount = std::clamp(static_cast<int>(std::lround(value)), 1, 1000);
            break;
        }
    }
}

} // namespace progression
