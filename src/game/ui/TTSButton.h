#pragma once

#include "platform/ecs/WorldRef.h"
#include "ui/AUIEntity.h"

namespace game {

/// The tap-to-start button: a pointer going down on it starts the round. No guard of its own: a
/// second press before the screen hides enters the playing state again.
class TTSButton final : public ui::AUIEntity {
public:
    void Init(ecs::World& world, ecs::Entity screen) override;
    void OnPointerDown(const platform::scene::PointerEventData& eventData) override;
    bool HandlesPointerEvents() const override { return true; }

private:
    ecs::WorldRef _world;
};

} // namespace game
