#pragma once

#include "platform/haptics/IHapticsBackEnd.h"

#include <vector>

namespace platform::haptics {

/// The test back end: remembers every kind played, in order, with its pattern.
class RecordingHaptics final : public IHapticsBackEnd {
public:
    void Play(HapticKind kind, std::span<const HapticSegment> pattern) override {
        Played.push_back(kind);
        Patterns.emplace_back(pattern.begin(), pattern.end());
    }

    std::vector<HapticKind> Played;
    std::vector<std::vector<HapticSegment>> Patterns;
};

} // namespace platform::haptics
