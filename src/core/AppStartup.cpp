#include "core/AppStartup.h"

#include "platform/app/Engine.h"
#include "platform/scene/SceneManager.h"

#include <chrono>

namespace core {

namespace {
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
} // namespace

double AppStartup::SinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

void AppStartup::Install(IContainer& container) {
    (void)container;
}

// The scene has started: every object, the application container included, exists by now.
void AppStartup::Start() {
    InitCallback();
}

void AppStartup::InitCallback() {
    if (_loadStarted) return;
    _loadStarted = true;
    GetSceneManager().PrefetchScene(GameSceneIndex);
    if (GetEngine().IsHeadless()) {
        Invoke("LoadGame", LoadDelay);
        return;
    }
    // In a window the time spent opening it and loading this scene is part of the start-up
    // screen's time, not added to it. The wall clock decides: the game's clock cuts a stalled first
    // frame (shaders compiled on first use) short and would lengthen the wait by what it cut.
    _waitingForTheClock = true;
}

void AppStartup::Update() {
    if (!_waitingForTheClock || SinceProcessStart() < LoadDelay) return;
    _waitingForTheClock = false;
    LoadGame();
}

void AppStartup::LoadGame() {
    GetSceneManager().LoadScene(GameSceneIndex);
}

} // namespace core
