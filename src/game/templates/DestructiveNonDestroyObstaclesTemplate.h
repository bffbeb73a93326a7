#pragma once

#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "views/ViewElement.h"

namespace game {

/// A breakable obstacle that lets the ball that breaks it fly on.
class DestructiveNonDestroyObstaclesTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::render::components::ParticleSystem> _particleSystem;
};

} // namespace game
