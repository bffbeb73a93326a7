#pragma once

#include "platform/ecs/World.h"
#include "platform/ecs/WorldRef.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/AUIEntity.h"

namespace ui {

/// A screen button that runs its subclass's action with the world and the screen's entity at hand.
class WordEventButton : public AUIEntity {
public:
    void Init(ecs::World& world, ecs::Entity screen) override;
    /// Called on every click.
    virtual void Do() = 0;

    void Awake() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// The button listened to; the object's own Button when not set.
    platform::scene::Ref<platform::ui::components::Button> _button;

protected:
    /// The world given to Init while it exists, else nullptr.
    ecs::World* TryGetWorld() const { return _world.TryGet(); }

    ecs::WorldRef _world;
    ecs::Entity _screen;
};

} // namespace ui
