/*
 * Stores this view in the ConfettiView of its screen's entity, where code holding the world can
 * reach it, and registers Play by name. Play does nothing when no particle system is set.
 */
#include "game/ui/Confetti.h"

#include "game/components/FlowComponents.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void Confetti::Init(ecs::World& world, ecs::Entity screen) {
    _world = ecs::WorldRef(&world);
    world.Get<ConfettiView>(screen).View = this;
}

void Confetti::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ParticleSystem", ParticleSystem);
}

void Confetti::Methods(platform::scene::MethodList& m) {
    m.Add("Play", &Confetti::Play);
}

void Confetti::Play() {
    if (auto* particles = ParticleSystem.TryGet()) particles->Play();
}

} // namespace game
