#include "roundflow/OnNextLevelEnter.h"

#include "levels/ProgressionInfo.h"
#include "platform/audio/Audio.h"
#include "roundflow/MainScreens.h"
#include "ui/ScreenComponents.h"

namespace states {

void OnNextLevelEnter::Run() {
    if (!_levelSpawned.IsEmpty() && !_nextLevel.IsEmpty()) {
        _world->Set(_world->CreateEntity(), ui::ShowScreenTag{MainLayer, TTS});
        platform::audio::Audio::Get().PlayMusic(platform::audio::MusicTrack::Menu);
    }
    if (_signal.IsEmpty()) return;
    _world->Set(_world->CreateEntity(), levels::SpawnLevelSignal{levels::ProgressionInfo::CurrentLevel});
    // The currency provider registers the wallets; a scene without it has no reward to clear.
    if (_wallets) _wallets->ClearReward();
    _world->Set(_world->CreateEntity(), ui::ShowScreenTag{MainLayer, ui::NoScreen});
    _world->Get<ui::UIUpdate>(_world->CreateEntity());
}

} // namespace states
