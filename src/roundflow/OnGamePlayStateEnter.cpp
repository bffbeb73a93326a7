/*
 * When its signal filter matches, requests the gameplay screen on the main layer through a new
 * entity and starts the round music.
 */
#include "roundflow/OnGamePlayStateEnter.h"

#include "platform/audio/Audio.h"
#include "roundflow/MainScreens.h"
#include "ui/ScreenComponents.h"

namespace states {

void OnGamePlayStateEnter::Run() {
    if (_signal.IsEmpty()) return;
    _world->Set(_world->CreateEntity(), ui::ShowScreenTag{MainLayer, GamePlay});
    platform::audio::Audio::Get().PlayMusic(platform::audio::MusicTrack::Round);
}

} // namespace states
