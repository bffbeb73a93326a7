#pragma once

#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

/// The short effect left where a ball was removed: it plays each time its object is activated and,
/// once its particles are gone, destroys its object, or only deactivates it when a pool owns it.
class DeadBall final : public platform::scene::Component {
public:
    void OnEnable() override;
    void Update() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::render::components::ParticleSystem> _particleSystem;
    /// Set by the pool that made the object: it is reused, not destroyed.
    bool Pooled = false;
};

} // namespace game
