#pragma once
// The game's frame as a test or a benchmark runs it: the one `bx` ships (frame::AddGameSubsystems),
// on back ends that record instead of playing, so a run opens no device and writes nothing into
// the user's data folder.

#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"

#include <string>
#include <vector>

namespace support {

struct GameFrameOptions {
    std::string Window = "360x640"; ///< the display, "WIDTHxHEIGHT" in pixels
    std::string SafeArea;           ///< "X,Y,W,H" in display pixels, origin bottom-left; "" the whole display
    bool Pause = true;              ///< the pause controller, as `bx` adds it
    bool WorldPointer = true;       ///< taps that miss the UI go into the world along the camera's ray
    std::string InputScript;        ///< a frame-numbered input script file for the pointer; "" none
    std::vector<std::string> Screenshots; ///< as --screenshot takes them
};

/// The back ends a test's frame runs its services on: each one the test has set already (to
/// look at what the game sent it) is taken over, the others are recorded, so no test opens a
/// device or writes analytics into the user's data folder. The frame's services own them from
/// then on and drop them with the engine: a test reads what they recorded while the engine lives.
platform::app::AppBackEnds TestBackEnds();

/// The game's frame (frame::AddGameSubsystems) for a test, on the test's back ends.
void AddGameFrame(platform::app::Engine& engine, const GameFrameOptions& options = {});

} // namespace support
