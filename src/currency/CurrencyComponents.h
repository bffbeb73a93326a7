#pragma once

#include "platform/scene/Object.h"

namespace currency {

class WalletUI;

/// On an entity of its own at every change of a wallet bound to a world; removed by the end group.
struct CurrencyChangedSignal {};

/// On an entity of its own: a label showing a wallet.
struct WalletUIView {
    platform::scene::Ref<WalletUI> View;
};

} // namespace currency
