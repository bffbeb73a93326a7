#pragma once
// The services gameplay code calls (haptics, audio, analytics) get their real back ends here, once
// per run, so a module only ever calls Haptics::Get(), Audio::Get() or Analytics::Get() and never
// picks a back end.

#include "platform/analytics/IAnalyticsBackEnd.h"
#include "platform/app/ISubsystem.h"
#include "platform/audio/IAudioBackEnd.h"
#include "platform/haptics/IHapticsBackEnd.h"

#include <memory>

namespace platform::app {

class Engine;

/// Keeps the services running for the engine's life: haptic patterns need a tick each frame to start
/// the pulses that come due, audio lets each effect start again once a frame has ended, and the back
/// ends (an open device, an open file) go with the engine.
class AppServicesSubsystem final : public ISubsystem {
public:
    ~AppServicesSubsystem() override;
    void EndFrame() override;
};

/// Back ends that take the place of the run's own; each one left empty is the run's own.
struct AppBackEnds {
    std::unique_ptr<haptics::IHapticsBackEnd> Haptics;
    std::unique_ptr<audio::IAudioBackEnd> Audio;
    std::unique_ptr<analytics::IAnalyticsBackEnd> Analytics;
};

/// Sets the process-wide back ends for `engine`'s run: haptics on the SDL device in a window
/// (silent when there is none) or recorded in a headless run; audio on the SDL2_mixer device in a
/// window (opened at the first sound, silent when it cannot open) or recorded in a headless run;
/// analytics appended as JSON lines to "analytics.jsonl" in the run's data folder (and, as always,
/// to the trace); those given in `backEnds` instead. Adds the AppServicesSubsystem. Call once the
/// engine knows whether it is headless.
void InstallAppServices(Engine& engine, AppBackEnds backEnds = {});

} // namespace platform::app
