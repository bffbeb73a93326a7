/*
 * Ties the host logic to a scene component's life. Awake creates the clock adapter and the host,
 * enabling resolves the provider references and starts it, and the update hooks pass each frame or
 * step on. Disabling stops the host but keeps it, so enabling again builds a new world. The
 * component also feeds the world's content to the engine's hasher.
 */
#include "core/EcsStartup.h"

#include "platform/app/Engine.h"
#include "platform/app/WorldHasher.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <string_view>

namespace core {

namespace scene = platform::scene;

/// The engine's clock as the host's time source: scaled time, the frame's delta, the fixed step.
class EcsStartup::EngineTime final : public IEngineTime {
public:
    explicit EngineTime(const platform::time::Clock& clock) : _clock(clock) {}
    float Time() const override { return _clock.GetTime(); }
    float DeltaTime() const override { return _clock.GetDeltaTime(); }
    float FixedDeltaTime() const override { return _clock.GetFixedDeltaTime(); }

private:
    const platform::time::Clock& _clock;
};

/// The host logic with the engine's services registered on both groups.
class EcsStartup::Host final : public EcsHost {
public:
    Host(const IEngineTime& time, platform::app::Engine& engine) : EcsHost(time), _engine(engine) {}

protected:
    void RegisterServices(ecs::Systems& systems, ecs::Systems& fixedStepSystems) override {
        // Both groups get the same services, so a system can be moved between them without losing
        // one.
        for (ecs::Systems* group : {&systems, &fixedStepSystems}) {
            group->RegisterService(&_engine);
            group->RegisterService(&_engine.GetScenes());
            group->RegisterService(&_engine.GetAssets());
        }
    }

private:
    platform::app::Engine& _engine;
};

EcsStartup::EcsStartup() = default;
// Defined here, where EngineTime and Host are complete; the unique_ptr members could not delete
// them from the header's forward declarations.
EcsStartup::~EcsStartup() = default;

void EcsStartup::Fields(scene::FieldVisitor& v) {
    v.Field("_systemProviders", _systemProviders);
    v.Field("_fixedStepSystemProviders", _fixedStepSystemProviders);
}

void EcsStartup::Awake() {
    platform::app::Engine& engine = GetEngine();
    _time = std::make_unique<EngineTime>(engine.GetClock());
    // The host keeps a reference to the clock adapter. _time is declared before _host, so members
    // being destroyed in reverse order lets the adapter outlive the host.
    _host = std::make_unique<Host>(*_time, engine);
    // The engine keeps contributors for its whole life; a weak handle makes a destroyed host add
    // nothing instead of being followed.
    engine.AddHashContributor([self = scene::Ref<EcsStartup>(this)](platform::app::WorldHasher& hasher) {
        if (const EcsStartup* host = self.TryGet()) host->AddToHash(hasher);
    });
}

void EcsStartup::StartHost() {
    if (!_host || _host->IsStarted()) return;
    auto resolve = [](const std::vector<scene::Ref<scene::Object>>& entries) {
        std::vector<ISystemsProvider*> providers;
        providers.reserve(entries.size());
        for (const auto& entry : entries) {
            // A null pointer casts to null, so an empty result is dropped just like an object that
            // is no provider. The remaining entries keep their list order.
            auto* provider = dynamic_cast<ISystemsProvider*>(entry.TryGetObject());
            if (provider) providers.push_back(provider);
        }
        return providers;
    };
    // Resolved anew on each start, so changes to the scene lists take effect at the next enable,
    // not while the host runs.
    _host->_systemProviders = resolve(_systemProviders);
    _host->_fixedStepSystemProviders = resolve(_fixedStepSystemProviders);
    _host->Start();
}

void EcsStartup::OnEnable() {
    StartHost();
}

void EcsStartup::Update() {
    if (_host) _host->Update();
}

void EcsStartup::FixedUpdate() {
    if (_host) _host->FixedUpdate();
}

void EcsStartup::OnDisable() {
    if (_host) _host->Stop();
}

void EcsStartup::OnDestroy() {
    // Disabling may have stopped the host already; Stop then finds its groups null and does
    // nothing.
    if (_host) _host->Stop();
}

void EcsStartup::AddToHash(platform::app::WorldHasher& hasher) const {
    const ecs::World* world = TryGetWorld();
    hasher.Add(std::string_view("ecs"));
    if (!world) {
        // The flag tells a stopped host from an empty world: the first adds "ecs" and false, the
        // second "ecs", true and 0.
        hasher.Add(false);
        return;
    }
    hasher.Add(true);
    hasher.Add(std::uint64_t(world->EntityCount()));
    std::vector<std::string_view> names;
    world->ForEachEntity([&](ecs::Entity e) {
        hasher.Add(std::uint64_t(e.Id));
        hasher.Add(std::uint64_t(e.Gen));
        names.clear();
        world->ForEachComponent(e, [&](const ecs::IPool& pool) { names.push_back(pool.TypeName()); });
        // Pool order follows first use; sorted names keep the hash about content only.
        std::sort(names.begin(), names.end());
        // The count marks where the names end: two components add 2 and then two names, so what
        // follows belongs to the next entity.
        hasher.Add(std::uint64_t(names.size()));
        for (std::string_view name : names)
            hasher.Add(name);
    });
}

} // namespace core
