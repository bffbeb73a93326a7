#pragma once
// What the `bx` executable needs to show the game and take input: the command-line options of
// the window, screenshots, the simulated safe area and the input script, and the set-up of the
// input, render and UI subsystems from them. Kept together so the application loop adds one
// call, windowed or headless.

#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace platform::app {
class Engine;
}

namespace platform::ui::components {

struct PresentationOptions {
    std::string Window;                   ///< "WxH" display size, default 1080x1920
    std::vector<std::string> Screenshots; ///< "FRAME:FILE", repeatable
    std::string SafeArea;                 ///< "X,Y,W,H" in display pixels, origin bottom-left
    std::string InputScript;              ///< timed press / move / release lines
};

/// Adds --window, --screenshot, --safe-area and --input; their values are checked while parsing.
void AddPresentationOptions(CLI::App& cli, PresentationOptions& options);

/// Adds the input, render and UI subsystems (in that order) to `engine`. `windowed` opens a
/// window; a headless run opens an off-screen context only when screenshots are asked for.
/// Returns false when the window cannot be opened (the caller runs headless instead). Throws
/// scene::LoadException naming the file for an unreadable or malformed input script.
bool AddPresentation(app::Engine& engine, const PresentationOptions& options, bool windowed);

/// Lets taps that miss the UI reach 3D objects: plugs the physics subsystem's ray cast (nearest
/// collider along the main camera's ray) into the UI subsystem. Call once both are added.
void ConnectWorldPointer(app::Engine& engine);

} // namespace platform::ui::components
