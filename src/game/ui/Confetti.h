#pragma once

#include "platform/ecs/WorldRef.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/AUIEntity.h"

namespace game {

/// A screen's confetti: registered on the screen's entity, played when a round is won.
class Confetti final : public ui::AUIEntity {
public:
    void Init(ecs::World& world, ecs::Entity screen) override;
    void Fields(platform::scene::FieldVisitor& v) override;
    static void Methods(platform::scene::MethodList& m);

    /// For UI events of the scene; the game plays it through ConfettiSystem.
    void Play();

    platform::scene::Ref<platform::render::components::ParticleSystem> ParticleSystem;

private:
    ecs::WorldRef _world;
};

} // namespace game
