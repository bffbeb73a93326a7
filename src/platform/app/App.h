#pragma once
// The `bx` executable's loop: command line, engine set-up, frames until a bound is reached, and
// the exit status (see ExitStatus).

#include "platform/app/Engine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace platform::app {

/// The documented exit statuses of `bx` (`--help` and the README list them).
enum ExitStatus : int {
    ExitOk = 0,
    ExitFailure = 1,       ///< an unexpected internal error, or a fault the run found in the game
    ExitFileProblem = 2,   ///< a problem in a file under the assets folder, or a start-up scene that loops
    ExitOutputProblem = 3, ///< the data folder (in use, not writable), preferences store (another program's,
                           ///< not writable, progress left unsaved), trace or a screenshot could not be used
    ExitUsage = 64,        ///< a bad command-line value
};

struct AppOptions {
    bool Headless = false;
    std::int64_t Frames = -1; ///< stop after this many frames; -1 unbounded
    double Seconds = -1.0;    ///< stop after this much unscaled time; -1 unbounded
    std::optional<std::uint32_t> Seed;
    std::string DataDir;
    std::string Assets; ///< "" finds the assets beside the working folder, the build or the executable
    int Scene = 0;
    std::string TraceFile;
    bool Hash = false;
    bool Validate = false;
    std::string LogLevel = "info";
};

/// What the layers above the platform plug into the loop.
struct AppHooks {
    /// Adds the options of the layers above (window, screenshots, input script) to the command line.
    std::function<void(CLI::App&)> AddOptions;
    /// Registers every component and config-asset type that files may name.
    std::function<void(scene::TypeRegistry&)> RegisterTypes;
    /// Opens the window and adds the renderer and the input source; false when there is no
    /// display (the run is then headless). Absent: every run is headless.
    std::function<bool(Engine&, const AppOptions&)> CreateWindow;
    /// Adds the subsystems every run needs (physics, navigation, tweens, ...), windowed or not.
    std::function<void(Engine&, const AppOptions&)> AddSubsystems;
    /// After the last frame: one line naming what the run was asked for and did not deliver (a
    /// screenshot not written), or "" when all is well. A problem ends the run with ExitOutputProblem.
    std::function<std::string(Engine&, const AppOptions&)> Finish;
    /// After the last frame: one line naming a fault the run found in the game itself (a leak
    /// check that failed), or "". A fault ends the run with ExitFailure.
    std::function<std::string(Engine&)> CheckRun;
};

/// The assets folder of a run: `given` when not empty; otherwise "assets" in the working folder,
/// or beside the executable or one of the folders above it (a build tree). Empty when none holds a
/// build.json.
std::filesystem::path FindAssets(const std::string& given, const std::filesystem::path& executable);

/// Parses the command line and runs; returns the process exit status.
int RunMain(int argc, char** argv, const AppHooks& hooks);
/// Runs with parsed options; returns the process exit status. In a browser the frames are the
/// page's: once the run has started this returns -1 and the page hears the status at the end.
int RunApp(const AppOptions& options, const AppHooks& hooks);
/// Loads every file under the assets folder and prints each problem on one line to stderr;
/// returns the number of problems.
int ValidateAssets(const std::filesystem::path& root, const AppHooks& hooks);

} // namespace platform::app
