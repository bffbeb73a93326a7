#pragma once

#include "currency/WalletsFacade.h"
#include "platform/ecs/Systems.h"
#include "progression/ProgressionComponents.h"
#include "progression/ProgressionConfig.h"
#include "states/StateComponents.h"

namespace progression {

/// Closes the round's tally in the frame the round ends. A win: the round reward has just been
/// moved to the player by the round flow; this adds the level bonus for the stars the rule gives
/// and saves the level's best. A loss: the reward is left to be cleared with the next level, and
/// the best share defeated is saved. Either way a RoundResult goes to the result screens.
class RoundResultSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(_won).Filter(_lost).Filter(_tally).Service(_wallets).Service(_config);
    }
    void Run() override;

    /// The share of `total` that `killed` is, per mille, rounded down (0 when the level sends none).
    static int Permille(int killed, int total);

private:
    RoundResult& NewResult(ecs::Entity tallyEntity);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<states::RoundCompletedState, states::StateEnter>> _won;
    ecs::Filter<ecs::Inc<states::RoundFailedState, states::StateEnter>> _lost;
    ecs::Filter<ecs::Inc<RoundTally>> _tally;
    currency::WalletsFacade* _wallets = nullptr;
    const ProgressionConfig* _config = nullptr;
    int _serial = 0;
};

} // namespace progression
