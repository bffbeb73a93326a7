#pragma once

namespace core {

/// The one shared time record of a world, injected by type into every system that asks for it.
struct TimeService {
    /// Scaled seconds since start, as read at the start of the current rendered frame's run.
    float Time = 0.0f;
    /// Scaled seconds of the current rendered frame.
    float DeltaTime = 0.0f;
    /// Seconds of one fixed physics step; 0 until the first fixed step has run.
    float FixedDeltaTime = 0.0f;
};

/// Where the host's time systems read the engine's clock.
class IEngineTime {
public:
    virtual ~IEngineTime() = default;
    virtual float Time() const = 0;
    virtual float DeltaTime() const = 0;
    virtual float FixedDeltaTime() const = 0;
};

} // namespace core
