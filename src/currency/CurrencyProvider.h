#pragma once

#include "core/ISystemsProvider.h"
#include "currency/WalletsFacade.h"
#include "platform/scene/ConfigAsset.h"

#include <memory>

namespace currency {

/// The currency module's provider: the group "currency" with the wallet labels' system; binds the
/// application's wallets facade (or, without one, a facade of its own) to the world and offers it
/// to every group; the change signals are removed by the end group.
class CurrencyProvider final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override;

    /// The facade made for want of an application container, or null.
    WalletsFacade* TryGetOwnFacade() const { return _ownFacade.get(); }

private:
    std::unique_ptr<WalletsFacade> _ownFacade;
};

} // namespace currency
