/*
 * Makes a scene object the view of an entity, either in place through Spawn or on a new copy
 * through Allocate, which keeps the original for further copies. OnSpawn runs before the listed
 * components receive the entity, so what it set up is there when EntityInit is called.
 */
#include "views/ViewElement.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "views/EngineView.h"
#include "views/EntityRef.h"

namespace views {

void ViewElement::Spawn(ecs::Entity entity, ecs::World& world) {
    OnSpawn(entity, world);
    // By index: an OnSpawn override may append, and EntityInit may do anything to the list.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (ViewComponent* component = _components[i].TryGet()) {
            component->EntityInit(entity, world, true);
        } else {
            platform::log::Log::Error("View element on \"" + GetGameObject().GetName() + "\": entry " +
                                      std::to_string(i) + " of _components is empty");
        }
    }
    // Comes last because the loop above still reads this element's list; an element is spent after
    // one Spawn.
    GetGameObject().RemoveComponent(*this);
}

void ViewElement::Allocate(ecs::Entity entity, ecs::World& world) {
    platform::scene::GameObject& original = GetGameObject();
    std::size_t index = 0;
    // The position in the component list is what finds this element's counterpart in the copy: at
    // index 2 here, it is component 2 there. This and the cast below rely on the copy keeping the
    // component order.
    while (&original.GetComponentAt(index) != this)
        ++index;
    const platform::scene::Transform& t = original.GetTransform();
    platform::scene::GameObject& copy =
        GetSceneManager().Instantiate(original, t.GetPosition(), t.GetRotation());
    static_cast<ViewElement&>(copy.GetComponentAt(index)).Spawn(entity, world);
}

void ViewElement::OnSpawn(ecs::Entity entity, ecs::World& world) {
    platform::scene::GameObject& object = GetGameObject();
    object.AddComponent<EntityRef>().Entity = entity;
    EngineView& view = world.Get<EngineView>(entity);
    view.SceneObject = &object;
    view.Transform = &object.GetTransform();
}

} // namespace views
