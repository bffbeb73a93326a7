#pragma once

#include "platform/anim/Animator.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "views/ViewElement.h"

#include <vector>

namespace game {

/// On the fat enemy's template: a walker with hit points, a health bar and body parts that walk
/// as one piece (kinematic, colliders off) until its death lets them fall as a ragdoll.
class EnemyFatTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;
    /// A fat enemy that was spawned leaves with its object: the trace says so.
    void OnDestroy() override;
    /// Sets the hit points and spawns; kept for tools, the spawner sets `_hp` and calls OnSpawn.
    void SetHP(ecs::Entity entity, ecs::World& world, float hp);
    /// Every body kinematic with a token mass, every capsule off: the enemy walks as one piece.
    static void RagDollOff(const std::vector<platform::physics::Rigidbody*>& parts,
                           const std::vector<platform::physics::CapsuleCollider*>& collider);

    platform::scene::Ref<views::ViewElement> _healthBar;
    platform::scene::Ref<platform::render::components::SkinnedMeshRenderer> _meshRenderer;
    platform::scene::Ref<platform::anim::Animator> _animator;
    platform::scene::Ref<platform::render::components::ParticleSystem> _psHit;
    platform::scene::Ref<platform::render::components::ParticleSystem> _psDeath;
    /// The object whose descendants hold the ragdoll's capsules.
    platform::scene::Ref<platform::scene::GameObject> _object;
    platform::scene::Ref<platform::scene::Transform> _transform;
    float _hp = 0.0f;

private:
    bool _spawned = false;
};

} // namespace game
