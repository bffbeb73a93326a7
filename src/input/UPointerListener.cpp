/*
 * Remembers the entity handed over at spawn and tags it with PointerDown when pressed while it
 * lives.
 */
#include "input/UPointerListener.h"

#include "input/InputComponents.h"

namespace input {

void UPointerListener::EntityInit(ecs::Entity ecsEntity, ecs::World&, bool) {
    _entity = ecsEntity;
}

void UPointerListener::OnPointerDown(const platform::scene::PointerEventData&) {
    if (_entity.IsAlive()) _entity.Get<PointerDown>();
}

} // namespace input
