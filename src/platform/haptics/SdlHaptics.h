#pragma once

#include "platform/haptics/HapticScheduler.h"
#include "platform/haptics/IHapticsBackEnd.h"

#include <memory>

struct _SDL_Haptic;

namespace platform::haptics {

struct HapticsSettings {
    bool UseDevice = true; // false: silent (headless runs)
    int DeviceIndex = 0;   // which SDL haptic device
};

/// The device back end: rumble on an SDL haptic device, one pulse of a pattern at a time as frames
/// reach its start (SDL plays a single rumble of a given strength and length).
class SdlHaptics final : public IHapticsBackEnd {
public:
    /// A device back end when the settings ask for one and a rumble device exists; silent otherwise.
    static std::unique_ptr<IHapticsBackEnd> Create(const HapticsSettings& settings = {});

    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticKind kind, std::span<const HapticSegment> pattern) override;
    void Update() override;

private:
    explicit SdlHaptics(_SDL_Haptic* device) : _device(device) {}
    void Start(const std::vector<HapticPulse>& pulses);

    _SDL_Haptic* _device;
    HapticScheduler _scheduler;
};

} // namespace platform::haptics
