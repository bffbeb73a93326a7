/*
 * Ties the label, as a component, and the provider and installer, as configs, to the names files
 * use, so a changed string no longer matches existing files.
 */
#include "currency/RegisterCurrencyTypes.h"

#include "currency/CurrencyInstaller.h"
#include "currency/CurrencyProvider.h"
#include "currency/WalletUI.h"
#include "platform/scene/TypeRegistry.h"

namespace currency {

void RegisterCurrencyTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<WalletUI>("WalletUI");
    registry.RegisterConfig<CurrencyProvider>("CurrencyProvider");
    registry.RegisterConfig<CurrencyInstaller>("CurrencyInstaller");
}

} // namespace currency
