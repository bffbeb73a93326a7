#pragma once

namespace currency {

/// The index of a wallet in the facade.
enum class WalletType : int {
    Player = 0,          ///< the player's money
    RoundReward = 1,     ///< earned in the current round, not yet handed to the player
    OfflineEarnings = 2, ///< earned while the game was closed
};

} // namespace currency
