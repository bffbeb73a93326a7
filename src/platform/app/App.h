#pragma once
// The `bx` executable's loop: command line, engine set-up, frames until a bound is reached, and
// the exit status (0 fine, 2 a file problem, 1 anything else).

#include "platform/app/Engine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace platform::app {

struct AppOptions {
    bool Headless = false;
    std::int64_t Frames = -1; ///< stop after this many frames; -1 unbounded
    double Seconds = -1.0;    ///< stop after this much unscaled time; -1 unbounded
    std::optional<std::uint32_t> Seed;
    std::string DataDir;
    std::string Assets = "assets";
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
};

/// Parses the command line and runs; returns the process exit status.
int RunMain(int argc, char** argv, const AppHooks& hooks);
/// Runs with parsed options; returns the process exit status.
int RunApp(const AppOptions& options, const AppHooks& hooks);
/// Loads every file under the assets folder and prints each problem on one line to stderr;
/// returns the number of problems.
int ValidateAssets(const std::filesystem::path& root, const AppHooks& hooks);

} // namespace platform::app
