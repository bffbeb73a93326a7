/*
 * Gives each label an entity of its own, through which WalletUISystem finds it.
 */
#include "currency/WalletUI.h"

#include "currency/CurrencyComponents.h"

namespace currency {

void WalletUI::Init(ecs::World& world, ecs::Entity) {
    world.Get<WalletUIView>(world.CreateEntity()).View = platform::scene::Ref<WalletUI>(this);
}

} // namespace currency
