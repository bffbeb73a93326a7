#include "core/AppStartup.h"

#include "platform/app/Engine.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>

namespace core {

namespace {
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
} // namespace

double AppStartup::SinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

float AppStartup::DelayAfter(double sinceProcessStart, bool headless) {
    if (headless) return LoadDelay;
    return static_cast<float>(std::max(0.0, double(LoadDelay) - sinceProcessStart));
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
    // Windowed frames advance the clock by the wall time they take, so a wait shortened by the
    // time already spent ends LoadDelay after the process started.
    Invoke("LoadGame", DelayAfter(SinceProcessStart(), GetEngine().IsHeadless()));
    _loadStarted = true;
}

void AppStartup::LoadGame() {
    GetSceneManager().LoadScene(GameSceneIndex);
}

} // namespace core
