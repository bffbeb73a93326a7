#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace currency {

/// Registers WalletUI, CurrencyProvider and CurrencyInstaller for files.
void RegisterCurrencyTypes(platform::scene::TypeRegistry& registry);

} // namespace currency
