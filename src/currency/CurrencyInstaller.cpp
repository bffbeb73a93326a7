/*
 * Puts one wallets facade, built without a world from the `_totalWallets` field (declared with the
 * range 1 to 3), into the container, which takes ownership.
 */
#include "currency/CurrencyInstaller.h"

#include "core/IContainer.h"
#include "currency/WalletsFacade.h"
#include "platform/scene/FieldVisitor.h"

#include <memory>

namespace currency {

void CurrencyInstaller::Install(core::IContainer& container) {
    container.Bind<WalletsFacade>(std::make_unique<WalletsFacade>(_totalWallets));
}

void CurrencyInstaller::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_totalWallets", _totalWallets, {1, 3});
}

} // namespace currency
