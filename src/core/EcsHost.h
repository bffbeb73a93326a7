#pragma once
// The host's logic: owns the game scene's world, its per-frame and fixed-step groups and the shared
// time record. It knows no module; the provider lists decide what runs. The scene component
// `EcsStartup` drives it from the engine's hooks; tests and tools may drive it directly.

#include "core/ISystemsProvider.h"
#include "core/TimeService.h"
#include "platform/ecs/Systems.h"

#include <memory>
#include <vector>

namespace core {

class EcsHost {
public:
    explicit EcsHost(const IEngineTime& clock) : _clock(clock) {}
    virtual ~EcsHost() { Stop(); }

    /// Builds the world and groups, asks every provider for its group in list order and initialises
    /// both groups. A null entry (an object that is no provider) contributes nothing. When a provider
    /// or an initialise step throws, the host stays stopped and the exception goes on.
    void Start();
    /// Destroys the groups and the world; a second call does nothing.
    void Stop();
    /// One rendered frame's run of the per-frame group; nothing while stopped.
    void Update();
    /// One fixed step's run of the fixed-step group; nothing while stopped.
    void FixedUpdate();

    bool IsStarted() const { return _systems != nullptr; }
    ecs::World* GetWorld() const { return _world.get(); }
    ecs::Systems* GetSystems() const { return _systems.get(); }
    ecs::Systems* GetFixedStepSystems() const { return _fixedStepSystems.get(); }
    const TimeService* GetTimeService() const { return _time.get(); }

    /// Providers of the per-frame group, in the order their groups run.
    std::vector<ISystemsProvider*> _systemProviders;
    /// Providers of the fixed-step group.
    std::vector<ISystemsProvider*> _fixedStepSystemProviders;

protected:
    /// Called once per start, after the groups exist and before any provider is asked: the place
    /// to register engine services (scene manager, assets) that providers and systems may use.
    virtual void RegisterServices(ecs::Systems& systems, ecs::Systems& fixedStepSystems) {
        (void)systems;
        (void)fixedStepSystems;
    }

private:
    void Build();

    const IEngineTime& _clock;
    std::unique_ptr<ecs::World> _world;
    std::unique_ptr<ecs::Systems> _systems;
    std::unique_ptr<ecs::Systems> _fixedStepSystems;
    std::unique_ptr<TimeService> _time;
};

} // namespace core
