/*
 * Owns one world and runs two groups of systems over it, one per frame and one per fixed step.
 * Start builds everything through Build, and Stop takes it down again. The group pointers double
 * as the started flag, so runs do nothing while they are null and a stopped host can be started
 * afresh.
 */
#include "core/EcsHost.h"

#include "core/TimeSystems.h"

namespace core {

void EcsHost::Start() {
    if (_systems) return;
    try {
        Build();
    } catch (...) {
        // A failed start leaves the host stopped, not half built: no run may reach groups that
        // were never initialised. Nothing was initialised to completion, so nothing is destroyed.
        _fixedStepSystems.reset();
        _systems.reset();
        _world.reset();
        _time.reset();
        throw;
    }
}

void EcsHost::Build() {
    _world = std::make_unique<ecs::World>();
    _systems = std::make_unique<ecs::Systems>(*_world);
    _fixedStepSystems = std::make_unique<ecs::Systems>(*_world, "FixedStepSystems");
    auto fixedEndFrame = std::make_unique<ecs::Systems>(*_world, "FixedStepEndFrame");
    auto endFrame = std::make_unique<ecs::Systems>(*_world, "EndFrame");

    _systems->Add<FrameTimeSystem>(_clock);
    _fixedStepSystems->Add<FixedTimeSystem>(_clock);
    RegisterServices(*_systems, *_fixedStepSystems);

    for (ISystemsProvider* provider : _systemProviders) {
        if (provider) _systems->Add(provider->GetSystems(*_world, *endFrame, *_systems));
    }
    for (ISystemsProvider* provider : _fixedStepSystemProviders) {
        if (provider)
            _fixedStepSystems->Add(provider->GetSystems(*_world, *fixedEndFrame, *_fixedStepSystems));
    }

    // The record exists only after the providers were asked, so they cannot get it in GetSystems;
    // it is registered in both groups before either is initialised.
    _time = std::make_unique<TimeService>();
    // Providers were handed this group to fill while it stood apart; adding it now puts it behind
    // all of theirs. The pointer is null after the move.
    _systems->Add(std::move(endFrame));
    _systems->RegisterService(_time.get());
    _fixedStepSystems->Add(std::move(fixedEndFrame));
    _fixedStepSystems->RegisterService(_time.get());

    _systems->Init();
    _fixedStepSystems->Init();
}

void EcsHost::Stop() {
    if (_fixedStepSystems) {
        _fixedStepSystems->Destroy();
        _fixedStepSystems.reset();
    }
    if (_systems) {
        // The groups were built on the world and given the time record by raw pointer, so both
        // must outlive them.
        _systems->Destroy();
        _systems.reset();
        _world.reset();
        _time.reset();
    }
}

void EcsHost::Update() {
    if (_systems) _systems->Run();
}

void EcsHost::FixedUpdate() {
    if (_fixedStepSystems) _fixedStepSystems->Run();
}

} // namespace core
