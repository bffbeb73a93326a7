/*
 * Builds the back ends for a test's frame and hands them, with the test's options, to the game's
 * own subsystem setup. They are moved out of the process-wide services, so a recorder of the
 * test's own has to be set before AddGameFrame runs.
 */
#include "support/TestFrame.h"

#include "frame/GameFrame.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"

#include <memory>

namespace support {

platform::app::AppBackEnds TestBackEnds() {
    platform::app::AppBackEnds backEnds;
    // Setting null returns the back end that was in place and leaves the service without one; a
    // null result means the test had set none.
    backEnds.Haptics = platform::haptics::Haptics::Get().SetBackEnd(nullptr);
    if (!backEnds.Haptics) backEnds.Haptics = std::make_unique<platform::haptics::RecordingHaptics>();
    backEnds.Audio = platform::audio::Audio::Get().SetBackEnd(nullptr);
    if (!backEnds.Audio) backEnds.Audio = std::make_unique<platform::audio::RecordingAudio>();
    backEnds.Analytics = platform::analytics::Analytics::Get().SetBackEnd(nullptr);
    if (!backEnds.Analytics) backEnds.Analytics = std::make_unique<platform::analytics::RecordingAnalytics>();
    return backEnds;
}

void AddGameFrame(platform::app::Engine& engine, const GameFrameOptions& options) {
    frame::GameFrameOptions frame;
    frame.Presentation.Window = options.Window;
    frame.Presentation.SafeArea = options.SafeArea;
    frame.Presentation.InputScript = options.InputScript;
    frame.Presentation.Screenshots = options.Screenshots;
    frame.Pause = options.Pause;
    frame.WorldPointer = options.WorldPointer;
    frame.BackEnds = TestBackEnds();
    frame::AddGameSubsystems(engine, std::move(frame));
}

} // namespace support
