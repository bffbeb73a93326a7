#pragma once

#include "platform/haptics/HapticPattern.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::haptics {

/// Turns a pattern into pulses due at frame times, for devices that take one pulse at a time.
class HapticScheduler {
public:
    /// Starts `pattern` at `nowMs`, dropping the pulses of the pattern before that have not started.
    void Start(std::span<const HapticSegment> pattern, std::uint64_t nowMs);
    /// The pulses whose start time has come by `nowMs`, each handed out once.
    std::vector<HapticPulse> TakeDue(std::uint64_t nowMs);
    bool IsIdle() const { return _next >= _pulses.size(); }

private:
    std::vector<HapticPulse> _pulses;
    std::uint64_t _startMs = 0;
    std::size_t _next = 0;
};

} // namespace platform::haptics
