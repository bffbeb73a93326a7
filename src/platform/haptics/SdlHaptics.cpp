/*
 * Plays patterns on an SDL rumble device, one pulse at a time. Create gives a device back end or
 * falls back to a silent one; Play loads the scheduler, and Update starts the pulses that have
 * come due since. Both read SDL_GetTicks64, so start times and due times are on one clock.
 */
#include "platform/haptics/SdlHaptics.h"

#include "platform/haptics/SilentHaptics.h"
#include "platform/log/Log.h"

#include <SDL.h>

namespace platform::haptics {

std::unique_ptr<IHapticsBackEnd> SdlHaptics::Create(const HapticsSettings& settings) {
    if (!settings.UseDevice) return std::make_unique<SilentHaptics>();
    // SDL counts the initialisations of a subsystem, so a success here needs one matching quit:
    // below when no device is usable, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log::Log::Info("haptics: no haptic support ({}); feedback is silent", SDL_GetError());
        return std::make_unique<SilentHaptics>();
    }
    if (settings.DeviceIndex < SDL_NumHaptics()) {
        if (SDL_Haptic* device = SDL_HapticOpen(settings.DeviceIndex)) {
            if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
                return std::unique_ptr<IHapticsBackEnd>(new SdlHaptics(device));
            SDL_HapticClose(device);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    log::Log::Info("haptics: no rumble device; feedback is silent");
    return std::make_unique<SilentHaptics>();
}

SdlHaptics::~SdlHaptics() {
    SDL_HapticRumbleStop(_device);
    // The device has to be closed before the subsystem it belongs to is quit.
    SDL_HapticClose(_device);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(HapticKind, std::span<const HapticSegment> pattern) {
    const std::uint64_t now = SDL_GetTicks64();
    SDL_HapticRumbleStop(_device);
    _scheduler.Start(pattern, now);
    Start(_scheduler.TakeDue(now)); // the first pulse at once, not a frame later
}

void SdlHaptics::Update() {
    Start(_scheduler.TakeDue(SDL_GetTicks64()));
}

void SdlHaptics::Start(const std::vector<HapticPulse>& pulses) {
    // Pulses that came due together (a long frame) collapse into the latest one.
    if (pulses.empty()) return;
    const HapticPulse& pulse = pulses.back();
    SDL_HapticRumblePlay(_device, pulse.Strength, static_cast<Uint32>(pulse.DurationMs));
}

} // namespace platform::haptics
