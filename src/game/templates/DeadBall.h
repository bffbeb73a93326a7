#pragma once

#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

/// The short effect left where a ball was removed: it plays once and then destroys its object.
class DeadBall final : public platform::scene::Component {
public:
    void Start() override;
    void Update() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::render::components::ParticleSystem> _particleSystem;
};

} // namespace game
