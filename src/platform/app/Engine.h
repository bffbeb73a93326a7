#pragma once
// The engine: scenes, assets, time, the scheduler and the subsystems, run one frame at a time by Step (the
// application loop, or a test).

#include "platform/app/ISubsystem.h"
#include "platform/app/WorldHasher.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::app {

struct EngineSettings {
    std::filesystem::path AssetsRoot = "assets";
    std::filesystem::path DataDir;         ///< preferences and analytics; "" for the XDG default
    bool Headless = true;                  ///< no window: Render is never called
    double HeadlessFrameTime = 1.0 / 60.0; ///< seconds per frame in headless runs
    std::optional<std::uint64_t> Seed;     ///< seeds the shared random generator
    time::ClockSettings Clock;
};

class Engine {
public:
    explicit Engine(const EngineSettings& settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineSettings& GetSettings() const { return _settings; }
    bool IsHeadless() const { return _settings.Headless; }
    /// Set by the application once it knows whether a window could be opened.
    void SetHeadless(bool headless) { _settings.Headless = headless; }
    scene::TypeRegistry& GetTypes() { return _types; }
    scene::HandleTable& GetHandles() { return _handles; }
    time::Clock& GetClock() { return _clock; }
    time::Scheduler& GetScheduler() { return _scheduler; }
    scene::SceneManager& GetScenes() { return *_scenes; }
    assets::AssetDatabase& GetAssets() { return *_assets; }

    /// Adds a subsystem; its hooks run after those added before it.
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        _subsystemsByType[scene::TypeIdOf<T>()] = &ref;
        _subsystems.push_back(std::move(subsystem));
        return ref;
    }
    /// The subsystem added as T (or the first one derived from T), or nullptr.
    template <class T>
    T* TryGetSubsystem() const {
        if (auto it = _subsystemsByType.find(scene::TypeIdOf<T>()); it != _subsystemsByType.end())
            return static_cast<T*>(it->second);
        for (const auto& s : _subsystems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T& GetSubsystem() const {
        if (T* t = TryGetSubsystem<T>()) return *t;
        throw std::logic_error("the engine has no subsystem of the requested type");
    }

    /// Reads the build list and loads the scene of `buildIndex` before the first frame.
    /// Throws scene::LoadException on a file problem.
    void Start(int buildIndex = 0);
    /// Runs one frame of `unscaledDelta` seconds (headless runs pass HeadlessFrameTime).
    void Step(double unscaledDelta);
    /// One frame of the headless frame time.
    void Step() { Step(_settings.HeadlessFrameTime); }

    /// The first file problem met while running; the loop stops on it.
    const std::optional<scene::LoadError>& TryGetFatalError() const { return _scenes->TryGetFatalError(); }
    bool IsQuitRequested() const;
    void RequestQuit() { _quit = true; }

    /// Adds to the world hash (the entity world adds its entities and component types).
    void AddHashContributor(std::function<void(WorldHasher&)> contributor) {
        _hashContributors.push_back(std::move(contributor));
    }
    /// Hash of the world: every contributor, then the scenes' objects (names, activity, transforms,
    /// component types and enabled flags).
    std::uint64_t ComputeHash() const;

private:
    EngineSettings _settings;
    scene::TypeRegistry _types;
    scene::HandleTable _handles;
    time::Clock _clock;
    time::Scheduler _scheduler;
    std::unique_ptr<scene::SceneManager> _scenes;
    std::unique_ptr<assets::AssetDatabase> _assets;
    std::vector<std::unique_ptr<ISubsystem>> _subsystems;
    std::unordered_map<scene::TypeId, ISubsystem*> _subsystemsByType;
    std::vector<std::function<void(WorldHasher&)>> _hashContributors;
    bool _quit = false;
};

} // namespace platform::app
