/*
 * Turns contacts between enemies and balls into hits and deaths. Enemies in the first filter die
 * from one hit; those in the second lose a hit point per hit and die when none is left, their
 * bodies then handed over to physics. Death here means stopping movement and animation, adding
 * Kill and starting a DestroyTimer; the entity itself is not destroyed in this code. Sound,
 * haptics, flash and camera shake accompany the change of state.
 */
#include "game/systems/BulletHitSystem.h"

#include "game/Feedback.h"
#include "platform/audio/Audio.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/render/components/CameraShake.h"

namespace game {

namespace {
constexpr float DeathDelay = 2.0f; // seconds from the fatal hit to the enemy's removal

void Play(const platform::scene::Ref<platform::render::components::ParticleSystem>& effect) {
    // An effect switched off in its prefab stays quiet.
    if (auto* ps = effect.TryGet(); ps && ps->IsActiveAndEnabled()) ps->Play();
}

// The filter passed in must include Navigation and EnemyAnimator; an empty reference in either is
// skipped.
template <class F>
void StopWalking(F& filter, ecs::Entity e) {
    if (auto* agent = filter.template Get<Navigation>(e).Agent.TryGet()) agent->SetEnabled(false);
    if (auto* animator = filter.template Get<EnemyAnimator>(e).Animator.TryGet()) animator->SetEnabled(false);
}
} // namespace

bool BulletHitSystem::IsBall(const views::Triggered& contact) const {
    // The other entity may be gone by the time the contact is handled, so it is checked for life
    // before its tag is looked up.
    return _world->IsAlive(contact.Other) && _world->Has<BulletTag>(contact.Other);
}

void BulletHitSystem::Run() {
    if (_gamePlayState.IsEmpty()) return;
    for (ecs::Entity e : trigger) {
        if (!IsBall(trigger.Get<views::Triggered>(e))) continue;
        if (auto* agent = trigger.Get<Navigation>(e).Agent.TryGet()) agent->SetEnabled(false);
        Play(trigger.Get<EnemyParticle>(e).ParticleSystem);
        if (auto* animator = trigger.Get<EnemyAnimator>(e).Animator.TryGet()) animator->SetEnabled(false);
        // Kill marks the enemy as dead at once, while the timer leaves its object in the scene for
        // the delay.
        _world->Get<Kill>(e);
        _world->Get<DestroyTimer>(e).Timer = DeathDelay;
        PlayFeedback(platform::haptics::HapticKind::LightImpact);
        TraceEnemy("killed", false);
        platform::audio::Audio::Get().Play(platform::audio::SoundEffect::EnemyHit);
        // The agent was disabled above but still exists; here it only gives access to the engine.
        if (auto* body = trigger.Get<Navigation>(e).Agent.TryGet())
            platform::render::components::CameraShake::Request(body->GetEngine(), 0.35f);
        if (const auto* look = _world->TryGet<Renderer>(e))
            if (auto* body = look->MeshRenderer.TryGet()) body->Flash();
    }
    for (ecs::Entity e : triggerFat) {
        if (!IsBall(triggerFat.Get<views::Triggered>(e))) continue;
        const EnemyParticle& particle = triggerFat.Get<EnemyParticle>(e);
        // This effect plays on each ball hit, the fatal one included, where the Death effect is
        // added to it.
        Play(particle.ParticleSystem);
        HealthPoint& health = triggerFat.Get<HealthPoint>(e);
        // One contact costs one point whatever the ball's speed: an enemy with 3 points goes to 2,
        // then 1, and dies at 0 on the third hit.
        health.HP -= 1.0f;
        if (const auto* look = _world->TryGet<Renderer>(e))
            if (auto* body = look->MeshRenderer.TryGet()) body->Flash();
        // A survivor leaves the loop here, so it keeps walking and gets neither Kill nor a timer.
        if (health.HP > 0.0f) {
            TraceEnemy("hit", true);
            platform::audio::Audio::Get().Play(platform::audio::SoundEffect::EnemyHit);
            continue;
        }
        // Navigation and animation stop before the body parts are released, so that they do not go
        // on driving a body that physics now moves.
        StopWalking(triggerFat, e);
        Play(particle.Death);
        const RagDoll& ragDoll = triggerFat.Get<RagDoll>(e);
        // Kinematic bodies ignore forces and gravity; clearing the flag lets the parts fall.
        for (const auto& part : ragDoll.PartsOfBodies)
            if (auto* body = part.TryGet()) body->SetKinematic(false);
        // The ragdoll's colliders are enabled along with its bodies, so the falling parts can
        // touch the scene.
        for (const auto& capsule : ragDoll.Collider)
            if (auto* collider = capsule.TryGet()) collider->SetEnabled(true);
        _world->Get<Kill>(e);
        _world->Get<DestroyTimer>(e).Timer = DeathDelay;
        PlayFeedback(platform::haptics::HapticKind::LightImpact);
        TraceEnemy("killed", true);
        platform::audio::Audio::Get().Play(platform::audio::SoundEffect::FatDeath);
        if (auto* body = triggerFat.Get<Navigation>(e).Agent.TryGet())
            platform::render::components::CameraShake::Request(body->GetEngine());
    }
}

} // namespace game
