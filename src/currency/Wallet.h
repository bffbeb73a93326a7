#pragma once

#include "platform/ecs/World.h"
#include "platform/ecs/WorldRef.h"

#include <cstdint>
#include <limits>

namespace currency {

/// `a + b`, held at the int range: a wallet that would overflow stays at its limit instead of
/// wrapping into a negative fortune.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t(a) + std::int64_t(b);
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

/// One persisted amount. Every assignment signals (when bound to a live world) and saves, even
/// when the value does not change; only KeepAmount leaves the save to the wallet's next one.
class Wallet {
public:
    /// Key prefix in the preferences store; the wallet's index follows in decimal digits.
    static constexpr const char* WALLET_SAVE_KEY = "c_wallet_";

    explicit Wallet(int id) : _id(id) {}
    Wallet(ecs::World& world, int id) : _id(id), _world(&world) {}

    int ID() const { return _id; }
    int Amount() const { return _amount; }
    /// Stores `value`, puts CurrencyChangedSignal on a new entity of the bound world, then saves.
    void SetAmount(int value);
    /// Stores `value` and signals like SetAmount, but leaves it unsaved until this wallet's next
    /// Save (or Write and a flush): for changes too frequent to be a store transaction each, whose
    /// loss on a crash costs nothing (the round reward, cleared at every level start).
    void KeepAmount(int value);
    /// True from a KeepAmount until the amount is written.
    bool IsUnsaved() const { return _unsaved; }
    /// Binds the world change signals go to (null: none). A world that has since been destroyed
    /// gets nothing.
    void SetWorld(ecs::World* world) { _world = ecs::WorldRef(world); }

    /// Writes the amount under "c_wallet_<index>" and flushes the store.
    void Save();
    /// Writes the amount under "c_wallet_<index>"; it reaches storage with the store's next flush.
    void Write();
    /// The stored amount, 0 when there is none. No signal.
    void Load();
    /// Adds this amount to `target`, then empties this wallet (two changes, two signals, two saves);
    /// what would take the target past its limit stays in this wallet.
    void TransitAll(Wallet& target);

private:
    std::int32_t _amount = 0;
    std::int32_t _id = 0;
    ecs::WorldRef _world;
    bool _unsaved = false;
};

} // namespace currency
