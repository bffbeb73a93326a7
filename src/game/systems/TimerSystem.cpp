/*
 * Counts down the game's timers while a round is played and acts on those that run out, mostly by
 * marking the entity with Destroy. Shrinking works differently: it starts as soon as an entity has
 * both the timer and the matching component, and the tween system carries it on from there. The
 * order of the loops matters, because a timer removed in an earlier loop takes its entity out of
 * the later shrink filter.
 */
#include "game/systems/TimerSystem.h"

#include "game/systems/EngineAccess.h"

#include <glm/geometric.hpp>

namespace game {

namespace {

/// Waits, then scales `target` to `to`; a target destroyed meanwhile ends the sequence quietly.
void StartShrink(platform::tween::TweenSystem* tweens, platform::scene::Transform& target,
                 const glm::vec3& to) {
    // Without a tween system nothing shrinks, yet the callers still add Tween, so the attempt is
    // not repeated.
    if (!tweens) return;
    tweens->CreateSequence()
        .AppendInterval(TimerSystem::ShrinkDelay)
        .Append(tweens->DoScale(target, to, TimerSystem::ShrinkSeconds));
}

} // namespace

void TimerSystem::Run() {
    if (_gamePlayState.IsEmpty() || !_time) return;
    if (_timer.IsEmpty() && _timerNav.IsEmpty() && _timerNavFat.IsEmpty() && _timer2.IsEmpty() &&
        _timer3.IsEmpty() && _timer4.IsEmpty() && _multiplyTime.IsEmpty())
        return;
    const float dt = _time->DeltaTime;

    for (ecs::Entity e : _timer) {
        DestroyTimer& timer = _timer.Get<DestroyTimer>(e);
        timer.Timer -= dt;
        if (timer.Timer <= 0.0f) _world->Get<Destroy>(e);
    }
    for (ecs::Entity e : _timerNavFat) {
        DestroyTimer& timer = _timerNavFat.Get<DestroyTimer>(e);
        timer.Timer -= dt;
        if (timer.Timer <= 0.0f) _world->Get<Destroy>(e);
    }
    for (ecs::Entity e : _timerNav) {
        DestroyTimer& timer = _timerNav.Get<DestroyTimer>(e);
        timer.Timer -= dt;
        // Enemies without HealthPoint only lose their timer here, while those with it are marked
        // with Destroy above.
        if (timer.Timer <= 0.0f) _world->Remove<DestroyTimer>(e);
    }

    platform::tween::TweenSystem* tweens = TryGetTweens(_engine);
    for (ecs::Entity e : _timer2) {
        for (const auto& ref : _timer2.Get<DesctructibleObstacle>(e).Transforms)
            if (auto* transform = ref.TryGet()) StartShrink(tweens, *transform, glm::vec3(0.0f));
        // The filter excludes Tween, so adding it keeps a second sequence from starting in the
        // next frame.
        _world->Get<Tween>(e);
    }
    for (ecs::Entity e : _timer3) {
        if (const Navigation* navigation = _world->TryGet<Navigation>(e))
            if (auto* scale = navigation->Scale.TryGet()) StartShrink(tweens, *scale, glm::vec3(0.1f));
        _world->Get<Tween>(e);
    }

    for (ecs::Entity e : _timer4) {
        Recharge& recharge = _timer4.Get<Recharge>(e);
        recharge.Time -= dt;
        if (recharge.Time <= 0.0f) _world->Get<Destroy>(e);
    }

    for (ecs::Entity e : _multiplyTime) {
        AfterMultiplyTime& boost = _multiplyTime.Get<AfterMultiplyTime>(e);
        boost.Time -= dt;
        if (boost.Time > 0.0f) continue;
        _world->Remove<AfterMultiplyTime>(e);
        if (!_configBullet) continue;
        if (auto* rb = _multiplyTime.Get<Bullet>(e).RB.TryGet()) {
            const glm::vec3 v = rb->GetVelocity();
            // After the boost the ball is slowed to a tenth of BulletSpeed at most, keeping its
            // direction. With BulletSpeed 100 the limit is 10, and a ball at 25 has its velocity
            // multiplied by 0.4; a slower ball is left alone.
            const float limit = _configBullet->BulletSpeed / 10.0f;
            const float speed = glm::length(v);
            if (speed > limit) rb->SetVelocity(v * (limit / speed));
        }
    }
}

} // namespace game
