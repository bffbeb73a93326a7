#pragma once

#include "platform/ecs/World.h"
#include "platform/ecs/WorldRef.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/AUIEntity.h"

namespace ui {

/// A screen button that asks for another screen: each click posts one ShowScreenTag with the
/// configured target, once the screen has been initialised.
class ShowScreenButton final : public AUIEntity {
public:
    /// Stores the world; the screen's entity is not needed.
    void Init(ecs::World& world, ecs::Entity screen) override;
    /// The click handler; does nothing before Init.
    void Action();

    void Awake() override;
    void Fields(platform::scene::FieldVisitor& v) override;
    static void Methods(platform::scene::MethodList& m);

    /// The button listened to; the object's own Button when not set.
    platform::scene::Ref<platform::ui::components::Button> _button;
    int _targetID = 0;
    int _targetLayer = 0;

private:
    ecs::WorldRef _world;
};

} // namespace ui
