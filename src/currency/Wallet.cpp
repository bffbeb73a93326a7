#include "currency/Wallet.h"

#include "currency/CurrencyComponents.h"
#include "platform/prefs/Prefs.h"
#include "platform/trace/Trace.h"

#include <string>

namespace currency {

void Wallet::SetAmount(int value) {
    KeepAmount(value);
    Save();
}

void Wallet::KeepAmount(int value) {
    _amount = value;
    _unsaved = true;
    // The application's facade outlives each game scene's world; a change between two worlds
    // only saves.
    if (ecs::World* world = _world.TryGet()) world->Get<CurrencyChangedSignal>(world->CreateEntity());
    platform::Trace& trace = platform::Trace::Get();
    // The event's fields are built only for an open trace: a kill's reward comes mid-round.
    if (trace.IsOpen()) trace.Emit("wallet", {{"index", _id}, {"amount", _amount}});
}

void Wallet::Save() {
    Write();
    platform::prefs::Prefs::Get().Flush();
}

void Wallet::Write() {
    platform::prefs::Prefs::Get().SetInt(WALLET_SAVE_KEY + std::to_string(_id), _amount);
    _unsaved = false;
}

void Wallet::Load() {
    _amount = platform::prefs::Prefs::Get().GetInt(WALLET_SAVE_KEY + std::to_string(_id), 0);
}

void Wallet::TransitAll(Wallet& target) {
    const std::int32_t before = target.Amount();
    target.SetAmount(SaturatingAdd(before, Amount()));
    // What did not fit under the target's limit stays here rather than vanishing.
    const std::int64_t moved = std::int64_t(target.Amount()) - before;
    SetAmount(static_cast<std::int32_t>(std::int64_t(Amount()) - moved));
}

} // namespace currency
