/*
 * Checks for victory during play: no entity with Navigation may be outside the pool, and a wave
 * entity must have no waves left.
 */
#include "game/systems/WinSystem.h"

#include "game/Feedback.h"
#include "platform/audio/Audio.h"
#include "states/StateFactory.h"

namespace game {

void WinSystem::Run() {
    if (_gamePlayState.IsEmpty() || !_agent.IsEmpty()) return;
    for (ecs::Entity e : _waves) {
        if (_waves.Get<EnemyWaves>(e).EnemyWaveAmount > 0) continue;
        PlayFeedback(platform::haptics::HapticKind::Win);
        platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Win);
        _world->Get<CallConfetti>(_world->CreateEntity());
        TraceRound("won");
        states::StateFactory::CreateState<states::RoundCompletedState>(*_world);
        // Leaving at the first match keeps one frame from creating several completed states.
        return;
    }
}

} // namespace game
