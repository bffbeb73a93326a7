#pragma once

#include "core/AMonoInstaller.h"
#include "platform/scene/TypeRegistry.h"

namespace core {

/// In the start-up scene: loads the game scene (build index 1) shortly after the scene starts. It
/// is also an installer, so a container may list it; it binds nothing.
class AppStartup final : public AMonoInstaller {
public:
    /// Seconds to the game scene's load: in a window, from the start of the process; headless,
    /// of scaled time from the first InitCallback (runs must be the same frame for frame).
    static constexpr float LoadDelay = 0.89f;
    /// Seconds since the process started (since its static objects were made, a few milliseconds
    /// after the program was loaded).
    static double SinceProcessStart();
    static constexpr int GameSceneIndex = 1;

    static void Methods(platform::scene::MethodList& m) { m.Add("LoadGame", &AppStartup::LoadGame); }

    void Install(IContainer& container) override;
    void Start() override;
    void Update() override;
    /// Schedules LoadGame after LoadDelay, once per component; later calls do nothing.
    void InitCallback();
    /// Loads the game scene in place of every open scene (kept objects survive).
    void LoadGame();

    bool IsLoadStarted() const { return _loadStarted; }

private:
    bool _loadStarted = false;
    bool _waitingForTheClock = false; // in a window: LoadGame once the process is LoadDelay old
};

} // namespace core
