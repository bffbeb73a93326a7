#pragma once

#include "currency/WalletsFacade.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace states {

/// On entering `RoundCompletedState`: shows the round-completed screen, pays the round's reward
/// to the player and advances and saves the level number at once, so quitting right after a win
/// still starts the next launch at the next level.
class OnRoundCompletedEnter final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_signal).Service(_wallets); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<RoundCompletedState, StateEnter>> _signal;
    ecs::World* _world = nullptr;
    currency::WalletsFacade* _wallets = nullptr;
};

} // namespace states
