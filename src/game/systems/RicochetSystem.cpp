/*
 * Goes through the walls touched this frame, adds one to the count of the ball that hit each, and
 * requests the ball's removal once the configured count is reached. Each counted contact also
 * gives a haptic and a sound.
 */
#include "game/systems/RicochetSystem.h"

#include "game/Feedback.h"
#include "platform/audio/Audio.h"

namespace game {

void RicochetSystem::Run() {
    if (_obstacle.IsEmpty() || !_configBullet) return;
    for (ecs::Entity wall : _obstacle) {
        const ecs::Entity ball = _obstacle.Get<views::Triggered>(wall).Other;
        if (!ball.IsAlive() || !ball.Has<BulletTag>()) continue;
        Ricochet& ricochet = ball.Get<Ricochet>();
        ++ricochet.Count;
        // The contact is counted first, so with a limit of 3 the third bounce already requests the
        // removal.
        if (ricochet.Count >= _configBullet->RicocheteCount) {
            RequestBallRemoval(*_world, ball, BallRemoval::Ricochets);
            _world->Get<BulletTime>(ball).Time = 0.5f;
        }
        PlayFeedback(platform::haptics::HapticKind::LightImpact);
        platform::audio::Audio::Get().Play(platform::audio::SoundEffect::WallBounce);
    }
}

} // namespace game
