#pragma once

#include "currency/Wallet.h"
#include "currency/WalletType.h"

#include <vector>

namespace currency {

/// The game's wallets, wallet i having index i, and the operations the round flow needs.
class WalletsFacade {
public:
    /// `amount` wallets (indices 0 .. amount-1), each loaded from the store except indices 1 and 2,
    /// which start every launch at 0. `world` (may be null) receives the change signals.
    explicit WalletsFacade(int amount, ecs::World* world = nullptr);
    WalletsFacade(int amount, ecs::World& world) : WalletsFacade(amount, &world) {}

    /// Binds every wallet to `world`.
    void BindWorld(ecs::World& world);
    /// The wallet at index `type`; std::out_of_range outside 0 .. count-1.
    Wallet& Get(WalletType type) { return Wallets.at(static_cast<std::size_t>(type)); }
    /// The wallet at index `type`, or null outside 0 .. count-1.
    Wallet* TryGet(WalletType type);
    Wallet& Player() { return Get(WalletType::Player); }
    Wallet& RoundReward() { return Get(WalletType::RoundReward); }
    Wallet& OfflineEarnings() { return Get(WalletType::OfflineEarnings); }

    void Save();
    /// Loads every wallet, 1 and 2 included.
    void Load();
    void AddRoundReward(int amount);
    /// Adds to the round reward in memory only (signalled, not saved): the reward is cleared at
    /// every level start and never loaded at launch, so saving it at each kill protects nothing.
    /// It is written with the transfer to the player (one transaction) or the next clearing.
    void EarnRoundReward(int amount);
    /// Moves the offline earnings into the player's wallet.
    void ConsumeOfflineEarnings();
    /// Adds the round reward to the player's wallet; the reward is left as it is, and saved with
    /// the player's wallet when it was kept unsaved.
    void TransitRewardToPlayer();
    void ClearReward();

    std::vector<Wallet> Wallets;
};

} // namespace currency
