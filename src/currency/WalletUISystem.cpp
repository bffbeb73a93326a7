/*
 * Turns wallet amounts into label text, but only in a frame that holds a change signal or a UI
 * update. A signal does not say which wallet changed, so one is enough to rewrite every label that
 * still exists.
 */
#include "currency/WalletUISystem.h"

#include "currency/WalletUI.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

#include <fmt/format.h>

#include <iterator>

namespace currency {

void WalletUISystem::Run() {
    if (_signal.IsEmpty() && _uiUpdate.IsEmpty()) return;
    if (!_wallets) return;
    for (ecs::Entity e : _view) {
        WalletUI* view = _view.Get<WalletUIView>(e).View.TryGet();
        if (!view) continue; // its screen is gone
        platform::ui::components::Text* text = view->Text.TryGet();
        if (!text) continue;
        const Wallet* wallet = _wallets->TryGet(view->Wallet);
        if (!wallet) {
            // The flag belongs to the label: one set to wallet 2 while the facade has 1 logs once,
            // not at each refresh.
            if (!view->_reported)
                platform::log::Log::Error("WalletUI on \"{}\": no wallet {} (the facade has {})",
                                          view->GetGameObject().GetName(), static_cast<int>(view->Wallet),
                                          _wallets->Wallets.size());
            view->_reported = true;
            continue;
        }
        // Formatted into the label's own buffer, which keeps its capacity.
        text->Value.clear();
        fmt::format_to(std::back_inserter(text->Value), "{}", wallet->Amount());
    }
}

} // namespace currency
