#pragma once

#include "currency/CurrencyComponents.h"
#include "currency/WalletsFacade.h"
#include "platform/ecs/Systems.h"
#include "progression/ProgressionComponents.h"
#include "progression/UpgradeService.h"
#include "ui/ScreenComponents.h"

namespace progression {

/// Serves purchase requests in the order they came (one purchase each, refused without a change
/// when the player cannot pay) and keeps the shop rows' labels and greying up to date whenever
/// the coins, the levels or the screens change.
class ShopSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(_requests)
            .Filter(_buttons)
            .Filter(_coins)
            .Filter(_uiUpdate)
            .Service(_wallets)
            .Service(_upgrades);
    }
    void Run() override;

private:
    void RefreshRows();

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<PurchaseRequest>> _requests;
    ecs::Filter<ecs::Inc<UpgradeButtonView>> _buttons;
    ecs::Filter<ecs::Inc<currency::CurrencyChangedSignal>> _coins;
    ecs::Filter<ecs::Inc<ui::UIUpdate>> _uiUpdate;
    currency::WalletsFacade* _wallets = nullptr;
    UpgradeService* _upgrades = nullptr;
};

} // namespace progression
