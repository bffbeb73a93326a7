#pragma once

#include "views/ViewComponent.h"

namespace input {

/// Marks its object's entity with PointerDown when a pointer goes down on the object.
class UPointerListener final : public views::ViewComponent {
public:
    void EntityInit(ecs::Entity ecsEntity, ecs::World& ecsWorld, bool parentOnScene) override;
    void OnPointerDown(const platform::scene::PointerEventData& eventData) override;
    bool HandlesPointerEvents() const override { return true; }

    /// The entity its view element spawned; a tap before that (or after the entity died) does nothing.
    ecs::Entity _entity;
};

} // namespace input
