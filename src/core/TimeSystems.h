#pragma once

#include "core/TimeService.h"
#include "platform/ecs/Systems.h"

namespace core {

/// First system of every rendered frame: refreshes `Time` and `DeltaTime`.
class FrameTimeSystem final : public ecs::IRunSystem {
public:
    explicit FrameTimeSystem(const IEngineTime& clock) : _clock(clock) {}
    void Inject(ecs::Injector& in) override { in.Service(_time); }
    void Run() override {
        _time->Time = _clock.Time();
        _time->DeltaTime = _clock.DeltaTime();
    }

private:
    const IEngineTime& _clock;
    TimeService* _time = nullptr;
};

/// First system of every fixed step: refreshes `FixedDeltaTime` and nothing else.
class FixedTimeSystem final : public ecs::IRunSystem {
public:
    explicit FixedTimeSystem(const IEngineTime& clock) : _clock(clock) {}
    void Inject(ecs::Injector& in) override { in.Service(_time); }
    void Run() override { _time->FixedDeltaTime = _clock.FixedDeltaTime(); }

private:
    const IEngineTime& _clock;
    TimeService* _time = nullptr;
};

} // namespace core
