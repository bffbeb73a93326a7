#pragma once

#include "currency/WalletsFacade.h"
#include "levels/LevelSignals.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace states {

/// On entering `NextLevelState`: requests the saved level, clears the round reward and empties
/// the main layer while the level loads. When a level has arrived while that state holds, shows
/// the tap-to-start screen.
class OnNextLevelEnter final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(_signal).Filter(_levelSpawned).Filter(_nextLevel).Service(_wallets);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<NextLevelState, StateEnter>> _signal;
    ecs::Filter<ecs::Inc<levels::LevelSpawnedSignal>> _levelSpawned;
    ecs::Filter<ecs::Inc<NextLevelState>> _nextLevel;
    ecs::World* _world = nullptr;
    currency::WalletsFacade* _wallets = nullptr;
};

} // namespace states
