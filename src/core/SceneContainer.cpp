/*
 * Keeps the current-scene slot in step with a container's install and destruction.
 */
#include "core/SceneContainer.h"

#include "core/AppContainer.h"

namespace core {

SceneContainer::~SceneContainer() {
    // Does nothing when a newer scene container has taken the slot.
    _instance.Forget(*this);
}

void SceneContainer::Install() {
    _instance.Set(*this);
    MonoContainer::Install();
}

void SceneContainer::CreateContainer() {
    CreateContainerOver(_useCustomTopContainer ? _topContainer.TryGet() : AppContainer::Instance());
}

} // namespace core
