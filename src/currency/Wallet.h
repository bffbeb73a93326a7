#pragma once

#include "platform/ecs/World.h"

#include <cstdint>

namespace currency {

/// One persisted amount. Every assignment signals (when bound to a live world) and saves, even
/// when the value does not change.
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
    /// Binds the world change signals go to (null: none). A world that has since been destroyed
    /// gets nothing.
    void SetWorld(ecs::World* world) { _world = world; }

    /// Writes the amount under "c_wallet_<index>" and flushes the store.
    void Save() const;
    /// The stored amount, 0 when there is none. No signal.
    void Load();
    /// Adds this amount to `target`, then empties this wallet (two changes, two signals, two saves).
    void TransitAll(Wallet& target);

private:
    std::int32_t _amount = 0;
    std::int32_t _id = 0;
    ecs::World* _world = nullptr;
};

} // namespace currency
