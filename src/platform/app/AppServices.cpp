/*
 * Gives the process-wide haptics, audio and analytics services their back ends for one engine's
 * run and takes them away again. InstallAppServices settles each service in turn, then adds a
 * subsystem to the engine. That subsystem holds no data: its EndFrame drives haptics and audio,
 * and its destructor clears the back ends when the engine drops its subsystems.
 */
#include "platform/app/AppServices.h"

#include "platform/analytics/Analytics.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/haptics/SdlHaptics.h"
#include "platform/prefs/DataDir.h"

#include <memory>

namespace platform::app {

AppServicesSubsystem::~AppServicesSubsystem() {
    haptics::Haptics::Get().SetBackEnd(nullptr);
    // Comes before the back end is cleared, so the stop still has one to act on.
    audio::Audio::Get().StopMusic();
    audio::Audio::Get().SetBackEnd(nullptr);
    analytics::Analytics::Get().SetBackEnd(nullptr);
}

// Engine::Step makes this call on paused frames too, so both services are still driven during a
// pause.
void AppServicesSubsystem::EndFrame() {
    haptics::Haptics::Get().Update();
    audio::Audio::Get().EndFrame();
}

void InstallAppServices(Engine& engine, AppBackEnds backEnds) {
    // A back end that is given is never made: a test's run must not open a device or write a file
    // in the user's data folder.
    if (backEnds.Haptics)
        haptics::Haptics::Get().SetBackEnd(std::move(backEnds.Haptics));
    else if (engine.IsHeadless())
        haptics::Haptics::Get().SetBackEnd(std::make_unique<haptics::RecordingHaptics>());
    else
        haptics::Haptics::Get().SetBackEnd(haptics::SdlHaptics::Create());
    if (backEnds.Audio)
        audio::Audio::Get().SetBackEnd(std::move(backEnds.Audio));
    else if (engine.IsHeadless())
        audio::Audio::Get().SetBackEnd(std::make_unique<audio::RecordingAudio>());
    else
        audio::Audio::Get().SetBackEnd(std::make_unique<audio::MixerAudio>(
            audio::MixerSettings{.AssetsRoot = engine.GetSettings().AssetsRoot}));
    // Unlike the two choices above, this one does not depend on IsHeadless: a headless run gets
    // the JSON lines back end too unless one is given.
    if (backEnds.Analytics) {
        analytics::Analytics::Get().SetBackEnd(std::move(backEnds.Analytics));
    } else {
        analytics::AnalyticsSettings reports;
        reports.DataDir =
            engine.GetSettings().DataDir.empty() ? prefs::DefaultDataDir() : engine.GetSettings().DataDir;
        analytics::Analytics::Get().SetBackEnd(std::make_unique<analytics::JsonLinesAnalytics>(reports));
    }
    engine.AddSubsystem(std::make_unique<AppServicesSubsystem>());
}

} // namespace platform::app
