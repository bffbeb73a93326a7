/*
 * Start turns a pattern into pulses and rewinds the cursor; TakeDue then hands out, in order,
 * those whose offset from the start time has been reached.
 */
#include "platform/haptics/HapticScheduler.h"

namespace platform::haptics {

void HapticScheduler::Start(std::span<const HapticSegment> pattern, std::uint64_t nowMs) {
    _pulses = ToPulses(pattern);
    _startMs = nowMs;
    _next = 0;
}

std::vector<HapticPulse> HapticScheduler::TakeDue(std::uint64_t nowMs) {
    std::vector<HapticPulse> due;
    while (_next < _pulses.size() && _startMs + static_cast<std::uint64_t>(_pulses[_next].StartMs) <= nowMs)
        due.push_back(_pulses[_next++]);
    return due;
}

} // namespace platform::haptics
