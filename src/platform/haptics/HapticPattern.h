#pragma once
// A pattern is a list of segments, alternating pause and pulse and starting with a pause; each
// segment has a length and an amplitude (0 to 255, 0 being silence). Played once, never repeated.

#include "platform/haptics/HapticKind.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::haptics {

struct HapticSegment {
    int DurationMs = 0;
    int Amplitude = 0; // 0..255
};

/// One pulse of a pattern: when it starts after the pattern's start, how long, how strong (0..1).
struct HapticPulse {
    int StartMs = 0;
    int DurationMs = 0;
    float Strength = 0.0f;

    bool operator==(const HapticPulse&) const = default;
};

/// The pattern of `kind`:
///   LightImpact  one pulse of 20 ms at 40;  MediumImpact one pulse of 40 ms at 120;
///   Win   0, 20, 40, 20, 40, 20, 40 ms at 0, 120, 0, 120, 0, 120, 0  (three 20 ms pulses, 40 ms apart);
///   Loose 0, 40, 40, 40, 40, 40, 40 ms at 0, 120, 0, 120, 0, 120, 0  (three 40 ms pulses, 40 ms apart);
///   Vibrate one pulse of 400 ms at 255.
std::span<const HapticSegment> GetPattern(HapticKind kind);

/// The pulses of `pattern` (its segments with a length and an amplitude), in order.
std::vector<HapticPulse> ToPulses(std::span<const HapticSegment> pattern);

} // namespace platform::haptics
