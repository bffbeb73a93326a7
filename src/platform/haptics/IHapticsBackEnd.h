#pragma once

#include "platform/haptics/HapticKind.h"
#include "platform/haptics/HapticPattern.h"

#include <span>

namespace platform::haptics {

/// What actually plays feedback: a device, nothing, or a recorder.
class IHapticsBackEnd {
public:
    virtual ~IHapticsBackEnd() = default;
    /// Starts `pattern` (the pattern of `kind`) now, replacing whatever is still playing.
    virtual void Play(HapticKind kind, std::span<const HapticSegment> pattern) = 0;
    /// Called once per frame: starts the pulses that have come due.
    virtual void Update() {}
};

} // namespace platform::haptics
