/*
 * Ends a won round: requests the completed screen, stops the music, pays out the reward if a
 * wallet service was injected, and advances the level even without one.
 */
#include "roundflow/OnRoundCompletedEnter.h"

#include "levels/ProgressionInfo.h"
#include "platform/audio/Audio.h"
#include "roundflow/MainScreens.h"
#include "ui/ScreenComponents.h"

namespace states {

void OnRoundCompletedEnter::Run() {
    if (_signal.IsEmpty()) return;
    _world->Set(_world->CreateEntity(), ui::ShowScreenTag{MainLayer, RoundCompleted});
    platform::audio::Audio::Get().StopMusic();
    if (_wallets) _wallets->TransitRewardToPlayer();
    levels::ProgressionInfo::CompleteLevel();
}

} // namespace states
