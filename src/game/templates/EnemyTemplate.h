#pragma once

#include "platform/anim/Animator.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "views/ViewElement.h"

namespace game {

/// On the default enemy's template: makes a pooled walker entity (navigation, animator, hit
/// effect, renderer, InPool) and reports ball contacts on it.
class EnemyTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::render::components::SkinnedMeshRenderer> _meshRenderer;
    /// The model: what shrinks when the enemy dies.
    platform::scene::Ref<platform::scene::Transform> _transform;
    platform::scene::Ref<platform::anim::Animator> _animator;
    /// The hit effect.
    platform::scene::Ref<platform::render::components::ParticleSystem> _ps;
};

} // namespace game
