/*
 * Spawning links a default enemy's object to its entity so that systems can reach its agent,
 * transforms, animator, effect and renderer through components. Unlike the fat enemy it sets no
 * hit points and gathers no ragdoll.
 */
#include "game/templates/EnemyTemplate.h"

#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/scene/GameObject.h"
#include "views/PhysicsListeners.h"

namespace game {

void EnemyTemplate::Fields(platform::scene::FieldVisitor& v) {
    views::ViewElement::Fields(v);
    v.Field("_meshRenderer", _meshRenderer, platform::scene::OwnPart);
    v.Field("_transform", _transform, platform::scene::OwnPart);
    v.Field("_animator", _animator, platform::scene::OwnPart);
    v.Field("_ps", _ps, platform::scene::OwnPart);
}

void EnemyTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    views::ViewElement::OnSpawn(entity, world);
    platform::scene::GameObject& object = GetGameObject();
    Navigation& navigation = world.Get<Navigation>(entity);
    navigation.Agent = object.TryGetComponent<platform::nav::NavMeshAgent>();
    navigation.Transform = &GetTransform();
    // Transform is the walker's root, while Scale is the separate model, so the model can shrink
    // without scaling the root.
    navigation.Scale = _transform;
    world.Get<EnemyAnimator>(entity).Animator = _animator;
    world.Get<EnemyParticle>(entity).ParticleSystem = _ps;
    world.Get<InPool>(entity);
    world.Get<Renderer>(entity).MeshRenderer = _meshRenderer;
    auto& listener = object.AddComponent<views::TriggerListener>();
    // Ties contacts on this object to its entity.
    listener.Entity = entity;
    _components.emplace_back(&listener);
}

} // namespace game
