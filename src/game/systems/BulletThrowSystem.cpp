/*
 * Pairs balls that are out of the pool and not yet pushed with waiting `ForceDirection` entities,
 * one shot per ball. The shot is destroyed and the ball marked `BulletAfterForce` in the same
 * step, so neither is used again on a later run.
 */
#include "game/systems/BulletThrowSystem.h"

#include "game/Feedback.h"
#include "platform/audio/Audio.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace game {

void BulletThrowSystem::Run() {
    if (_gamePlayState.IsEmpty() || bullet.IsEmpty() || !_configBullet) return;
    for (ecs::Entity ball : bullet) {
        for (ecs::Entity shot : direction) {
            // Destroyed shots stay in this loop until it ends; each one pushes one ball only.
            if (!_world->IsAlive(shot)) continue;
            const glm::vec3 d = direction.Get<ForceDirection>(shot).Direction;
            const float length = glm::length(d);
            // Guards the division: a zero direction gives no push, yet still uses up the shot and
            // starts the reload.
            if (length > 0.0f)
                if (auto* rb = bullet.Get<Bullet>(ball).RB.TryGet())
                    rb->AddForce(d / length * _configBullet->BulletSpeed,
                                 platform::physics::ForceMode::Impulse);
            _world->Get<BulletAfterForce>(ball);
            _world->DestroyEntity(shot);
            _world->Get<Recharge>(_world->CreateEntity()).Time = _configBullet->RechargeTime;
            PlayFeedback(platform::haptics::HapticKind::MediumImpact);
            platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Shot);
            // Degrees from +z towards +x: d = (3, 0, 4) gives about 36.9.
            TraceShot(std::atan2(d.x, d.z) * 57.29578f);
            break;
        }
    }
}

} // namespace game
