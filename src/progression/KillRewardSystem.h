#pragma once

#include "currency/WalletsFacade.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "progression/ProgressionComponents.h"
#include "progression/ProgressionConfig.h"

namespace progression {

/// Pays each kill into the round reward as it happens (a default and a fat enemy by their
/// amounts in the settings), counts it in the round's tally and shows a "+N" rising from it.
class KillRewardSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(_killed)
            .Filter(_paid)
            .Filter(_tally)
            .Filter(_popups)
            .Service(_wallets)
            .Service(_config);
    }
    void Run() override;

private:
    void ShowPopup(const glm::vec3& at, int amount);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<game::Kill, game::Navigation>, ecs::Exc<KillRewarded>> _killed;
    ecs::Filter<ecs::Inc<KillRewarded>, ecs::Exc<game::Kill>> _paid;
    ecs::Filter<ecs::Inc<RoundTally>> _tally;
    ecs::Filter<ecs::Inc<CoinPopup>> _popups;
    currency::WalletsFacade* _wallets = nullptr;
    const ProgressionConfig* _config = nullptr;
    unsigned _popupsShown = 0;
};

} // namespace progression
