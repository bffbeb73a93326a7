/*
 * Settles which facade a world's systems use: the installed application's, rebound to this world,
 * or else one of three wallets that this provider owns. The main systems get a plain pointer, so
 * the chosen facade must outlive them.
 */
#include "currency/CurrencyProvider.h"

#include "core/AppContainer.h"
#include "currency/CurrencyComponents.h"
#include "currency/WalletUISystem.h"

namespace currency {

std::unique_ptr<ecs::Systems> CurrencyProvider::GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                           ecs::Systems& mainSystems) {
    auto systems = std::make_unique<ecs::Systems>(world, "currency");
    systems->Add<WalletUISystem>();

    WalletsFacade* facade = nullptr;
    if (core::AppContainer* app = core::AppContainer::Instance(); app && app->IsInstalled())
        app->SafeGetComponent(facade);
    if (facade) {
        // Redirects the signals of all its wallets here; their amounts stay as they are.
        facade->BindWorld(world);
    } else {
        _ownFacade = std::make_unique<WalletsFacade>(3, world);
        facade = _ownFacade.get();
    }
    mainSystems.RegisterService(facade);

    endFrame.OneFrame<CurrencyChangedSignal>();
    return systems;
}

} // namespace currency
