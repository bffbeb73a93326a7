/*
 * Requests the failed screen on the main layer when the signal filter matches, and otherwise does
 * nothing.
 */
#include "states/OnRoundFailedEnter.h"

#include "states/MainScreens.h"
#include "ui/UIComponents.h"

namespace states {

void OnRoundFailedEnter::Run() {
    if (_signal.IsEmpty()) return;
    _world->Set(_world->CreateEntity(), ui::ShowScreenTag{MainLayer, RoundFailed});
}

} // namespace states
