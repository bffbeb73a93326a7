/*
 * Spawning turns a fat enemy's object into a living entity: navigation, animation, effects,
 * ragdoll parts, hit points and a trigger listener. The hit points come from `_hp`, so a caller
 * sets that field first and then calls OnSpawn, as SetHP does. OnSpawn also puts the ragdoll to
 * rest through RagDollOff.
 */
#include "game/templates/EnemyFatTemplate.h"

#include "game/Feedback.h"
#include "game/components/EnemyComponents.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "views/PhysicsListeners.h"

namespace game {

void EnemyFatTemplate::Fields(platform::scene::FieldVisitor& v) {
    views::ViewElement::Fields(v);
    v.Field("_healthBar", _healthBar, platform::scene::OwnPart);
    v.Field("_meshRenderer", _meshRenderer, platform::scene::OwnPart);
    v.Field("_animator", _animator, platform::scene::OwnPart);
    v.Field("_psHit", _psHit, platform::scene::OwnPart);
    v.Field("_psDeath", _psDeath, platform::scene::OwnPart);
    v.Field("_object", _object, platform::scene::OwnPart);
    v.Field("_transform", _transform, platform::scene::OwnPart);
    v.Field("_hp", _hp);
}

void EnemyFatTemplate::OnDestroy() {
    // `_spawned` is set at the very end of OnSpawn, so a copy made ahead that no wave used is
    // destroyed without a trace entry.
    if (_spawned) TraceEnemy("destroyed", true);
}

void EnemyFatTemplate::SetHP(ecs::Entity entity, ecs::World& world, float hp) {
    _hp = hp;
    OnSpawn(entity, world);
}

void EnemyFatTemplate::RagDollOff(const std::vector<platform::physics::Rigidbody*>& parts,
                                  const std::vector<platform::physics::CapsuleCollider*>& collider) {
    // A kinematic body is not moved by forces or gravity, so the parts follow the animated
    // skeleton instead of falling.
    for (platform::physics::Rigidbody* body : parts) {
        body->SetKinematic(true);
        body->SetMass(0.01f);
    }
    for (platform::physics::CapsuleCollider* capsule : collider)
        capsule->SetEnabled(false);
}

void EnemyFatTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    views::ViewElement::OnSpawn(entity, world);
    // The bar shares the enemy's entity, but HealthPoint is filled only further down, so the bar's
    // own spawn cannot count on the hit points yet.
    if (views::ViewElement* bar = _healthBar.TryGet()) bar->Spawn(entity, world);
    platform::scene::GameObject& object = GetGameObject();
    Navigation& navigation = world.Get<Navigation>(entity);
    navigation.Agent = object.TryGetComponent<platform::nav::NavMeshAgent>();
    navigation.Transform = &GetTransform();
    navigation.Scale = _transform;
    world.Get<EnemyCreate>(entity);
    world.Get<EnemyAnimator>(entity).Animator = _animator;
    EnemyParticle& particle = world.Get<EnemyParticle>(entity);
    particle.ParticleSystem = _psHit;
    particle.Death = _psDeath;

    std::vector<platform::physics::Rigidbody*> parts;
    object.GetComponentsInChildren(parts, true);
    std::vector<platform::physics::CapsuleCollider*> capsules;
    // Without `_object` no capsules are gathered, and RagDollOff then switches off none.
    if (platform::scene::GameObject* holder = _object.TryGet())
        holder->GetComponentsInChildren(capsules, true);
    RagDoll& ragDoll = world.Get<RagDoll>(entity);
    for (auto* body : parts)
        ragDoll.PartsOfBodies.emplace_back(body);
    for (auto* capsule : capsules)
        ragDoll.Collider.emplace_back(capsule);
    // Gets the same bodies and capsules that were just stored in RagDoll, so whatever is put to
    // rest here can be found again through the component.
    RagDollOff(parts, capsules);

    HealthPoint& health = world.Get<HealthPoint>(entity);
    // The enemy starts at full health: an `_hp` of 50 gives 50 of 50.
    health.HP = _hp;
    health.MaxHP = _hp;
    world.Get<Renderer>(entity).MeshRenderer = _meshRenderer;
    auto& listener = object.AddComponent<views::TriggerListener>();
    listener.Entity = entity;
    _components.emplace_back(&listener);
    _spawned = true;
}

} // namespace game
