#include "states/OnGamePlayStateEnter.h"

#include "platform/audio/Audio.h"
#include "states/MainScreens.h"
#include "ui/UIComponents.h"

namespace states {

void OnGamePlayStateEnter::Run() {
    if (_signal.IsEmpty()) return;
    _world->Set(_world->CreateEntity(), ui::ShowScreenTag{MainLayer, GamePlay});
    platform::audio::Audio::Get().PlayMusic();
}

} // namespace states
