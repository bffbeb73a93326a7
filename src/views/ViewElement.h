#pragma once
// The bridge from a scene object to an entity. Every entity template derives from ViewElement:
// when handed a fresh entity it fills it from its object and configuration, links the two both
// ways, hands the entity to the object's view components and then leaves the object.

#include "platform/scene/FieldVisitor.h"
#include "views/IUViewElement.h"
#include "views/ViewComponent.h"

#include <vector>

namespace views {

class ViewElement : public platform::scene::Component, public IUViewElement {
public:
    /// Turns this element's object into `entity`: OnSpawn, then EntityInit on every listed view
    /// component (those OnSpawn appended included), then the element removes itself (end of frame).
    void Spawn(ecs::Entity entity, ecs::World& world);
    void Allocate(ecs::Entity entity, ecs::World& world) override;
    /// Base: adds an EntityRef to the object and links the entity's EngineView to it. Templates
    /// call it first, then add their own components.
    virtual void OnSpawn(ecs::Entity entity, ecs::World& world);

    void Fields(platform::scene::FieldVisitor& v) override { v.Field("_components", _components); }

    /// View components to receive the entity; an override of OnSpawn may append to it.
    std::vector<platform::scene::Ref<ViewComponent>> _components;
};

} // namespace views
