/*
 * Holds the built-in vibration patterns as constant tables and turns a pattern into timed pulses.
 * GetPattern returns a view of a table with static storage, so the span stays valid for the whole
 * run. ToPulses drops the silent segments and keeps their time as start offsets.
 */
#include "platform/haptics/HapticPattern.h"

#include <array>

namespace platform::haptics {

namespace {
constexpr std::array<HapticSegment, 2> LightImpact{{{0, 0}, {20, 40}}};
constexpr std::array<HapticSegment, 2> MediumImpact{{{0, 0}, {40, 120}}};
constexpr std::array<HapticSegment, 7> Win{
    {{0, 0}, {20, 120}, {40, 0}, {20, 120}, {40, 0}, {20, 120}, {40, 0}}};
constexpr std::array<HapticSegment, 7> Loose{
    {{0, 0}, {40, 120}, {40, 0}, {40, 120}, {40, 0}, {40, 120}, {40, 0}}};
constexpr std::array<HapticSegment, 2> Vibrate{{{0, 0}, {400, 255}}};
} // namespace

std::string_view KindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::LightImpact:
        return "LightImpact";
    case HapticKind::MediumImpact:
        return "MediumImpact";
    case HapticKind::Win:
        return "Win";
    case HapticKind::Loose:
        return "Loose";
    case HapticKind::Vibrate:
        return "Vibrate";
    }
    return "Unknown";
}

std::span<const HapticSegment> GetPattern(HapticKind kind) {
    switch (kind) {
    case HapticKind::LightImpact:
        return LightImpact;
    case HapticKind::MediumImpact:
        return MediumImpact;
    case HapticKind::Win:
        return Win;
    case HapticKind::Loose:
        return Loose;
    case HapticKind::Vibrate:
        return Vibrate;
    }
    return {};
}

std::vector<HapticPulse> ToPulses(std::span<const HapticSegment> pattern) {
    std::vector<HapticPulse> pulses;
    int time = 0;
    for (const HapticSegment& segment : pattern) {
        if (segment.DurationMs > 0 && segment.Amplitude > 0)
            pulses.push_back({time, segment.DurationMs, static_cast<float>(segment.Amplitude) / 255.0f});
        // A segment that gives no pulse still moves the clock: Win, with lengths 0, 20, 40, 20,
        // 40, 20, 40, yields pulses starting at 0, 60 and 120 ms, each with a strength of 120/255,
        // about 0.47.
        time += segment.DurationMs;
    }
    return pulses;
}

} // namespace platform::haptics
