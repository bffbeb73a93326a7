/*
 * Ends a lost round with a screen request and silence; the reward is not paid here, and the next
 * level entry clears it.
 */
#include "roundflow/OnRoundFailedEnter.h"

#include "platform/audio/Audio.h"
#include "roundflow/MainScreens.h"
#include "ui/ScreenComponents.h"

namespace states {

void OnRoundFailedEnter::Run() {
    if (_signal.IsEmpty()) return;
    _world->Set(_world->CreateEntity(), ui::ShowScreenTag{MainLayer, RoundFailed});
    platform::audio::Audio::Get().StopMusic();
}

} // namespace states
