#include "platform/app/Engine.h"

#include "platform/random/Random.h"
#include "platform/trace/Trace.h"

namespace platform::app {

Engine::Engine(const EngineSettings& settings)
    : _settings(settings), _clock(settings.Clock), _scheduler(_clock) {
    // Without a seed the shared generator keeps its clock seed.
    if (settings.Seed) platform::random::Random::Configure({settings.Seed});
    scene::SceneManagerServices services;
    services.Handles = &_handles;
    services.Types = &_types;
    services.Clock = &_clock;
    services.Scheduler = &_scheduler;
    services.Engine = this;
    _scenes = std::make_unique<scene::SceneManager>(services);
    _assets =
        std::make_unique<assets::AssetDatabase>(assets::AssetDatabaseSettings{settings.AssetsRoot}, *_scenes);
    _scenes->SetAssets(_assets.get());
    _scenes->SceneUnloading.push_back([this](scene::Scene& s) {
        for (auto& sub : _subsystems)
            sub->OnSceneUnloading(s);
    });
}

Engine::~Engine() {
    // Subsystems hold handles into scenes; they go first, then the scenes, then the assets.
    _subsystems.clear();
    _subsystemsByType.clear();
    _scenes->SceneUnloading.clear();
    _scenes.reset();
    _assets.reset();
}

void Engine::Start(int buildIndex) {
    _scenes->LoadBuildList("build.json");
    platform::Trace::Get().SetClock(0, 0.0);
    _scenes->LoadScene(buildIndex);
    _scenes->ProcessSceneOperations(true);
    if (const auto& fatal = _scenes->TryGetFatalError()) throw scene::LoadException(*fatal);
}

bool Engine::IsQuitRequested() const {
    if (_quit) return true;
    for (const auto& s : _subsystems) {
        if (s->IsQuitRequested()) return true;
    }
    return false;
}

void Engine::Step(double unscaledDelta) {
    // 1. input
    for (auto& s : _subsystems)
        s->BeginFrame();
    // 2. time
    _clock.BeginFrame(unscaledDelta);
    platform::Trace::Get().SetClock(_clock.GetFrameCount(), _clock.GetTimeAsDouble());
    // 3. fixed steps
    _scenes->RunStartPass();
    const float fixedDt = _clock.GetFixedDeltaTime();
    while (_clock.TakeFixedStep()) {
        _scenes->RunFixedUpdate();
        for (auto& s : _subsystems)
            s->FixedStep(fixedDt);
    }
    // 4. UI and pointer events
    for (auto& s : _subsystems)
        s->DispatchEvents();
    // A paused frame is no game frame: components, the late subsystems (navigation, tweens,
    // animation, camera, particles) and game-time routines wait; input, the UI, real-time routines
    // and drawing go on, so a pause screen works while nothing of the round moves.
    const bool paused = _clock.IsPaused();
    // 5. Update in scene order
    _scenes->RunStartPass();
    if (!paused) _scenes->RunUpdate();
    // 6. routines and delayed calls, then the late subsystems
    _scheduler.Tick();
    const float dt = _clock.GetDeltaTime();
    if (!paused) {
        for (auto& s : _subsystems)
            s->LateFrame(dt);
    }
    // 7. LateUpdate, then render
    if (!paused) _scenes->RunLateUpdate();
    if (!_settings.Headless) {
        for (auto& s : _subsystems)
            s->Render();
    }
    // 8. deferred destroys, scene changes, async loads
    _scenes->EndFrame();
    _assets->Update(_clock.GetFrameCount());
    for (auto& s : _subsystems)
        s->EndFrame();
}

std::uint64_t Engine::ComputeHash() const {
    WorldHasher h;
    for (const auto& c : _hashContributors)
        c(h);
    auto hashObject = [&](const scene::GameObject& o, auto& self) -> void {
        h.Add(o.GetName());
        h.Add(o.GetTag());
        h.Add(o.GetLayer());
        h.Add(o.IsActiveSelf());
        const scene::Transform& t = o.GetTransform();
        const glm::vec3 p = t.GetLocalPosition(), s = t.GetLocalScale();
        const glm::quat q = t.GetLocalRotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z})
            h.Add(f);
        h.Add(std::uint64_t(o.GetComponentCount()));
        for (std::size_t i = 0; i < o.GetComponentCount(); ++i) {
            const scene::Component& c = o.GetComponentAt(i);
            h.Add(c.GetTypeName());
            h.Add(c.IsEnabled());
        }
        h.Add(std::uint64_t(t.GetChildCount()));
        for (const scene::Transform* child : t.GetChildren())
            self(child->GetGameObject(), self);
    };
    auto hashScene = [&](const scene::Scene& s) {
        h.Add(s.GetName());
        h.Add(std::uint64_t(s.GetRootObjects().size()));
        for (const scene::GameObject* r : s.GetRootObjects())
            hashObject(*r, hashObject);
    };
    hashScene(const_cast<scene::SceneManager&>(*_scenes).GetKeptScene());
    for (const scene::Scene* s : _scenes->GetLoadedScenes())
        hashScene(*s);
    // Game frames: a paused and resumed run hashes like the same run never paused.
    h.Add(_clock.GetGameFrameCount());
    return h.GetValue();
}

} // namespace platform::app
