#pragma once

#include "currency/CurrencyComponents.h"
#include "currency/WalletsFacade.h"
#include "platform/ecs/Systems.h"
#include "ui/ScreenComponents.h"

namespace currency {

/// Rewrites every wallet label in a frame in which an amount changed or the UI asked for an update.
class WalletUISystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(_signal).Filter(_view).Filter(_uiUpdate).Service(_wallets);
    }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<CurrencyChangedSignal>> _signal;
    ecs::Filter<ecs::Inc<WalletUIView>> _view;
    ecs::Filter<ecs::Inc<ui::UIUpdate>> _uiUpdate;
    WalletsFacade* _wallets = nullptr;
};

} // namespace currency
