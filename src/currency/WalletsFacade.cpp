/*
 * Keeps the wallets in a vector where position equals index, and moves money between them with
 * sums held at the int range. Earning during a round stays in memory, while the other changes made
 * here also flush the store.
 */
#include "currency/WalletsFacade.h"

#include <algorithm>

namespace currency {

WalletsFacade::WalletsFacade(int amount, ecs::World* world) {
    // A negative count gives an empty facade: TryGet then returns null and Get throws.
    const int count = std::max(amount, 0);
    Wallets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Wallet& wallet = Wallets.emplace_back(i);
        wallet.SetWorld(world);
        // The round reward and the offline earnings are not carried over from the last launch.
        if (i != static_cast<int>(WalletType::RoundReward) &&
            i != static_cast<int>(WalletType::OfflineEarnings))
            wallet.Load();
    }
}

void WalletsFacade::BindWorld(ecs::World& world) {
    for (Wallet& wallet : Wallets)
        wallet.SetWorld(&world);
}

Wallet* WalletsFacade::TryGet(WalletType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(Wallets.size()) ? &Wallets[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

void WalletsFacade::Save() {
    for (Wallet& wallet : Wallets)
        wallet.Save();
}

void WalletsFacade::Load() {
    for (Wallet& wallet : Wallets)
        wallet.Load();
}

void WalletsFacade::AddRoundReward(int amount) {
    RoundReward().SetAmount(SaturatingAdd(RoundReward().Amount(), amount));
}

void WalletsFacade::EarnRoundReward(int amount) {
    RoundReward().KeepAmount(SaturatingAdd(RoundReward().Amount(), amount));
}

void WalletsFacade::ConsumeOfflineEarnings() {
    // With the player at 2147483640 and earnings of 20, the player stops at 2147483647 and 13
    // stays behind.
    OfflineEarnings().TransitAll(Player());
}

void WalletsFacade::TransitRewardToPlayer() {
    // The reward goes into the player's flush, so the store never holds one without the other.
    if (RoundReward().IsUnsaved()) RoundReward().Write();
    // The reward is not emptied: 100 plus a reward of 30 gives 130, and a second call before
    // ClearReward would give 160.
    Player().SetAmount(SaturatingAdd(Player().Amount(), RoundReward().Amount()));
}

void WalletsFacade::ClearReward() {
    RoundReward().SetAmount(0);
}

} // namespace currency
