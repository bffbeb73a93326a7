#pragma once

#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "views/ViewElement.h"

namespace game {

/// The ball: its body, its trigger listener, the spawn points of its gate copies and its gate effect.
class BulletTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::render::components::ParticleSystem> _multiplyVFX;
    /// Root of the multiply points; entry 0 of the points, never used for a copy itself.
    platform::scene::Ref<platform::scene::Transform> _multiply;
    /// Wall hits the ball starts with.
    int _ricochete = 0;
};

} // namespace game
