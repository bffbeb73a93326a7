#pragma once
// The frame the game ships, built in one place: `bx` and every test or benchmark that runs the
// game's loop call AddGameSubsystems, so a subsystem added or moved here reaches them all at once
// and none of them runs a frame the game no longer has.

#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "platform/nav/Crowd.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/components/Presentation.h"

#include <functional>

namespace frame {

/// Places in the frame where a caller may add subsystems of its own (a benchmark's timers).
enum class FramePoint {
    Start,            ///< before everything the frame adds
    BeforePhysics,    ///< just before the physics subsystem
    AfterPhysics,     ///< just after it
    BeforeNavigation, ///< just before the navigation subsystem
    AfterNavigation,  ///< just after it, at the end of the frame
};

struct GameFrameOptions {
    /// Window, renderer, UI and input. A windowed run has added them already when it opened its
    /// window; otherwise they are added here, headless, before everything else.
    platform::ui::components::PresentationOptions Presentation;
    /// The services' back ends (haptics, audio, analytics); each one left empty is the run's own:
    /// the devices in a window, recorded headless, analytics in the run's data folder.
    platform::app::AppBackEnds BackEnds;
    /// Escape, the back key, the window's focus and the background pause a round in play.
    bool Pause = true;
    /// Taps that miss the UI go into the world along the main camera's ray, to the nearest collider.
    bool WorldPointer = true;
    platform::physics::PhysicsSettings Physics;
    platform::nav::CrowdSettings Crowd;
    /// Called at each FramePoint with the engine; none by default.
    std::function<void(platform::app::Engine&, FramePoint)> AddAt;
};

/// Adds the game's subsystems in the order the frame runs them: presentation (unless a window has
/// added it), the app services, pause, physics in the fixed steps, the world pointer, then after
/// the frame's routines tweens, animation and the navigation agents.
void AddGameSubsystems(platform::app::Engine& engine, GameFrameOptions options = {});

} // namespace frame
