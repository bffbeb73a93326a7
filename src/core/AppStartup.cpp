#include "core/AppStartup.h"

#include "platform/scene/SceneManager.h"

namespace core {

void AppStartup::Install(IContainer& container) {
    (void)container;
}

// The scene has started: every object, the application container included, exists by now.
void AppStartup::Start() {
    InitCallback();
}

void AppStartup::InitCallback() {
    if (_loadStarted) return;
    Invoke("LoadGame", LoadDelay);
    _loadStarted = true;
}

void AppStartup::LoadGame() {
    GetSceneManager().LoadScene(GameSceneIndex);
}

} // namespace core
