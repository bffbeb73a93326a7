#pragma once

#include "platform/haptics/IHapticsBackEnd.h"

namespace platform::haptics {

/// For machines without a vibration device and for headless runs: plays nothing.
class SilentHaptics final : public IHapticsBackEnd {
public:
    void Play(HapticKind, std::span<const HapticSegment>) override {}
};

} // namespace platform::haptics
