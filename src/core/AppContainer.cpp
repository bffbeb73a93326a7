/*
 * Fills the static slot and marks the object persistent before the base class installs, so
 * Instance() already answers during that install.
 */
#include "core/AppContainer.h"

#include "platform/scene/GameObject.h"

namespace core {

AppContainer::~AppContainer() {
    _instance.Forget(*this);
}

void AppContainer::Install() {
    _instance.Set(*this);
    GetGameObject().DontDestroyOnLoad();
    MonoContainer::Install();
}

void AppContainer::CreateContainer() {
    CreateContainerOver(_topContainer.TryGet());
}

} // namespace core
