#pragma once

#include "game/components/CommonComponents.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Destroys every entity marked `Destroy`, with its scene object when it has a view, before any
/// later system of the frame runs.
class DestroySystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_destroy).World(_world); }
    void Run() override {
        for (ecs::Entity e : _destroy)
            _world->DestroyEntity(e);
    }

private:
    ecs::Filter<ecs::Inc<Destroy>> _destroy;
    ecs::World* _world = nullptr;
};

} // namespace game
