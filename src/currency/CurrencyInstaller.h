#pragma once

#include "core/ASOInstaller.h"

namespace currency {

/// Binds the application's wallets facade (not bound to any world yet) under its own type.
class CurrencyInstaller final : public core::ASOInstaller {
public:
    void Install(core::IContainer& container) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    int _totalWallets = 3;
};

} // namespace currency
