/*
 * Settles the purchase requests, then rebuilds the ball settings if something was bought, and last
 * rewrites the shop rows if they may be out of date. UpgradeButton creates the requests, while
 * UpgradeShop decides on them and moves the coins. Rows are filled from the shop and the wallets
 * each time, so they hold no levels or prices of their own. Refusals are traced here, successes in
 * UpgradeShop::Buy.
 */
#include "progression/ShopSystem.h"

#include "platform/trace/Trace.h"
#include "progression/UpgradeButton.h"
#include "progression/detail/WriteText.h"

namespace progression {

namespace {

using detail::WriteText;

} // namespace

void ShopSystem::RefreshRows() {
    const UpgradeShop& shop = _upgrades->Shop;
    for (ecs::Entity e : _buttons) {
        UpgradeButton* row = _buttons.Get<UpgradeButtonView>(e).View.TryGet();
        if (!row) continue;
        const int i = row->Upgrade;
        // The index comes from the row's own field and may not fit the configured list; Get would
        // throw on it.
        if (i < 0 || i >= shop.Count()) continue;
        const UpgradeEntry& upgrade = shop.Get(i);
        const int level = shop.GetLevel(i);
        const int price = shop.GetPrice(i);
        const bool canBuy = shop.CanBuy(i, *_wallets);
        WriteText(row->Title, "{}", upgrade.Title);
        WriteText(row->Level, "LV {}", level);
        const int d = upgrade.Decimals;
        // A negative price means there is no next level to sell, either at MaxLevel or for want of
        // a price table, so only the current value is shown.
        if (price < 0)
            WriteText(row->Value, "{:.{}f}{}", shop.GetValue(i, level), d, upgrade.Unit);
        else
            WriteText(row->Value, "{:.{}f}{} > {:.{}f}{}", shop.GetValue(i, level), d, upgrade.Unit,
                      shop.GetValue(i, level + 1), d, upgrade.Unit);
        if (price < 0)
            WriteText(row->Price, "MAX");
        else
            WriteText(row->Price, "BUY {}", price);
        if (auto* face = row->Face.TryGet()) face->Color = canBuy ? row->Ready : row->Greyed;
        if (auto* button = row->_button.TryGet()) button->Interactable = canBuy;
    }
}

void ShopSystem::Run() {
    if (!_wallets || !_upgrades) return;
    bool changed = false;
    for (ecs::Entity e : _requests) {
        const int upgrade = _requests.Get<PurchaseRequest>(e).Upgrade;
        // Each request meets the balance the one before it left: with 150 coins and two upgrades
        // at 120, the first is bought and the second refused with 30 left.
        const UpgradeShop::Outcome outcome = _upgrades->Shop.Buy(upgrade, *_wallets);
        if (outcome == UpgradeShop::Outcome::Bought) {
            changed = true;
        } else {
            // An unknown index has no entry to take an Id from, so the number itself is traced.
            platform::Trace::Get().Emit(
                "purchase", {{"op", "refused"},
                             {"upgrade", upgrade >= 0 && upgrade < _upgrades->Shop.Count()
                                             ? _upgrades->Shop.Get(upgrade).Id
                                             : std::to_string(upgrade)},
                             {"reason", outcome == UpgradeShop::Outcome::CannotPay    ? "coins"
                                        : outcome == UpgradeShop::Outcome::AtMaxLevel ? "max"
                                                                                      : "unknown"},
                             {"coins", _wallets->Player().Amount()}});
        }
        // Destroyed whatever the outcome, or the same request would be served again on the next
        // run.
        _world->DestroyEntity(e);
    }
    // Once after the loop is enough, because Refresh reapplies all saved levels.
    if (changed) _upgrades->Refresh();
    // A screen being made or shown posts a UI update: the rows are filled then, and on every change.
    if (changed || !_coins.IsEmpty() || !_uiUpdate.IsEmpty()) RefreshRows();
}

} // namespace progression
