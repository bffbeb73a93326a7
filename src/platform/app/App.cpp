#include "platform/app/App.h"

#include "platform/text/Chars.h"

#include "platform/trace/Trace.h"

#include "platform/log/Log.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsError.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::app {

namespace {

void ReportFileProblem(const scene::LoadError& error) {
    std::fprintf(stderr, "error: %s\n", error.ToString().c_str());
}

// A run whose trace stops short has no record: it ends at once, with this one line.
void ReportTraceProblem() {
    std::fprintf(stderr, "error: %s\n", platform::Trace::Get().GetError().c_str());
}

// Whole decimal numbers only: "010" is ten written oddly, not eight, and "1e3" or "5.0" are not
// counts; the limit keeps a typo from meaning "forever".
std::string CheckCount(const std::string& text, std::uint64_t max) {
    const std::string expected = "expected a whole number from 0 to " + std::to_string(max);
    if (text.empty() || text.size() > 20) return expected + ", got '" + text.substr(0, 24) + "'";
    if (text.size() > 1 && text[0] == '0') return expected + " without leading zeros, got '" + text + "'";
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max)
        return expected + ", got '" + text + "'";
    return {};
}

std::uint64_t ToCount(const std::string& text) {
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

constexpr std::uint64_t MaxFrames = 1'000'000'000;
constexpr double MaxSeconds = 10'000'000.0;

std::string CheckSeconds(const std::string& text) {
    double value = 0;
    auto [end, ec] = platform::text::FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0 || value > MaxSeconds)
        return "expected seconds from 0 to 10000000 (like 2.5), got '" + text.substr(0, 24) + "'";
    return {};
}

double ToSeconds(const std::string& text) {
    double value = 0;
    platform::text::FromChars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string CheckNotEmpty(const std::string& text) {
    return text.empty() ? std::string("must not be empty") : std::string();
}

constexpr const char* ExitCodesHelp =
    "Exit status: 0 done; 1 an unexpected internal error or a fault the run found (--leak-check); 2 a "
    "problem in a file under the assets folder "
    "(or a start-up scene that loops); 3 the data folder (in use by another bx, not writable), the "
    "preferences store (another program's, not writable, progress left unsaved), trace or a screenshot "
    "could not be used; 64 a bad command-line value.\n";

} // namespace

std::filesystem::path FindAssets(const std::string& given, const std::filesystem::path& executable) {
    if (!given.empty()) return given;
    std::error_code ec;
    auto holds = [&](const std::filesystem::path& dir) {
        return std::filesystem::is_regular_file(dir / "build.json", ec);
    };
    if (holds("assets")) return "assets";
    // bx sits a few folders down in its build tree (build/release/src/bx): the assets are beside
    // it, above it, or in the sources the build tree was made from (named in its CMake cache).
    std::filesystem::path dir = executable.parent_path();
    for (int up = 0; up < 5 && !dir.empty(); ++up) {
        if (holds(dir / "assets")) return dir / "assets";
        if (std::ifstream cache(dir / "CMakeCache.txt"); cache) {
            const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            for (std::string line; std::getline(cache, line);) {
                if (line.rfind(key, 0) != 0) continue;
                const std::filesystem::path sources = line.substr(key.size());
                if (holds(sources / "assets")) return sources / "assets";
            }
        }
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

int ValidateAssets(const std::filesystem::path& root, const AppHooks& hooks) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        ReportFileProblem({root.generic_string(), "", "assets folder not found"});
        return 1;
    }
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(std::filesystem::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    int problems = 0;
    std::set<std::string> reported;
    if (std::find(files.begin(), files.end(), "build.json") == files.end()) {
        ReportFileProblem({(root / "build.json").generic_string(), "", "file not found"});
        ++problems;
    }
    for (const auto& file : files) {
        // A fresh engine per file: one broken file does not hide or cause problems in others.
        EngineSettings settings;
        settings.AssetsRoot = root;
        Engine engine(settings);
        if (hooks.RegisterTypes) hooks.RegisterTypes(engine.GetTypes());
        try {
            // Scene names in configs are checked against the build list; its own problems are
            // reported when build.json itself comes up.
            engine.GetScenes().LoadBuildList("build.json");
        } catch (const scene::LoadException&) {
        }
        try {
            engine.GetAssets().ValidateFile(file);
        } catch (const scene::LoadException& e) {
            // A broken prefab is met by every scene using it; it is reported once.
            if (!reported.insert(e.GetError().ToString()).second) continue;
            ReportFileProblem(e.GetError());
            ++problems;
        }
    }
    std::printf("validated %zu files under %s: %d problem%s\n", files.size(), root.generic_string().c_str(),
                problems, problems == 1 ? "" : "s");
    return problems;
}

namespace {

// Everything a run holds from one frame to the next: in a browser the frames are callbacks of the
// page, so none of it can live on the stack of the function that set the run up.
struct Run {
    AppOptions Options;
    const AppHooks* Hooks = nullptr;
    EngineSettings Settings;
    std::unique_ptr<platform::app::Engine> Game;
    bool Headless = true;
    std::int64_t Frames = 0;
    std::chrono::steady_clock::time_point Last;
};

constexpr int KeepRunning = -1;

// Builds the engine and starts the first scene; KeepRunning when the frames may begin, else the
// exit status of a run that cannot.
int StartRun(Run& run) {
    const AppOptions& options = run.Options;
    const AppHooks& hooks = *run.Hooks;
    std::error_code ec;
    const std::filesystem::path assets =
        FindAssets(options.Assets, std::filesystem::read_symlink("/proc/self/exe", ec));
    if (assets.empty()) {
        std::fprintf(stderr, "error: assets/build.json#: file not found; start bx from the game's folder or "
                             "pass --assets DIR (the folder holding build.json)\n");
        return ExitFileProblem;
    }
    if (options.Validate) return ValidateAssets(assets, hooks) == 0 ? ExitOk : ExitFileProblem;

    if (!options.TraceFile.empty() && !platform::Trace::Get().Open(options.TraceFile)) {
        ReportTraceProblem();
        return ExitOutputProblem;
    }
    EngineSettings& settings = run.Settings;
    settings.AssetsRoot = assets;
    settings.DataDir =
        options.DataDir.empty() ? platform::prefs::DefaultDataDir() : std::filesystem::path(options.DataDir);
    settings.Seed = options.Seed;
    settings.Headless = true;
    run.Game = std::make_unique<Engine>(settings);
    Engine& engine = *run.Game;
    if (hooks.RegisterTypes) hooks.RegisterTypes(engine.GetTypes());
    // A build index past the list is a slip on the command line, not a broken file: it is named
    // before a window opens.
    engine.GetScenes().LoadBuildList("build.json");
    const std::size_t sceneCount = engine.GetScenes().GetBuildList().size();
    if (static_cast<std::size_t>(options.Scene) >= sceneCount) {
        std::fprintf(stderr,
                     "--scene: expected a build index from 0 to %zu (the scenes of build.json), got %d\n",
                     sceneCount - 1, options.Scene);
        return ExitUsage;
    }
    run.Headless = options.Headless || !hooks.CreateWindow;
    if (!run.Headless && !hooks.CreateWindow(engine, options)) {
        platform::log::Log::Warning("no display: running headless");
        run.Headless = true;
    }
    engine.SetHeadless(run.Headless);
    if (hooks.AddSubsystems) hooks.AddSubsystems(engine, options);

    try {
        engine.Start(options.Scene);
    } catch (const scene::LoadException& e) {
        ReportFileProblem(e.GetError());
        return ExitFileProblem;
    }
    if (platform::Trace::Get().HasFailed()) {
        ReportTraceProblem();
        return ExitOutputProblem;
    }
    run.Last = std::chrono::steady_clock::now();
    return KeepRunning;
}

bool IsOver(const Run& run) {
    const AppOptions& options = run.Options;
    if (options.Frames >= 0 && run.Frames >= options.Frames) return true;
    if (options.Seconds >= 0 && run.Game->GetClock().GetUnscaledTimeAsDouble() + 1e-9 >= options.Seconds)
        return true;
    return run.Game->IsQuitRequested();
}

// One frame of `dt` seconds; KeepRunning, or the exit status of a run the frame stopped.
int StepRun(Run& run, double dt) {
    run.Game->Step(dt);
    ++run.Frames;
    if (const auto& fatal = run.Game->TryGetFatalError()) {
        ReportFileProblem(*fatal);
        return ExitFileProblem;
    }
    if (platform::Trace::Get().HasFailed()) {
        ReportTraceProblem();
        return ExitOutputProblem;
    }
    return KeepRunning;
}

// The clean finish of a run that played to its end: the hash, the checks, the store.
int FinishRun(Run& run) {
    const AppOptions& options = run.Options;
    const AppHooks& hooks = *run.Hooks;
    if (options.Hash)
        std::printf("world-hash %016llx\n", static_cast<unsigned long long>(run.Game->ComputeHash()));
    const std::string unfinished = hooks.Finish ? hooks.Finish(*run.Game, options) : std::string();
    const std::string fault = hooks.CheckRun ? hooks.CheckRun(*run.Game) : std::string();
    const double gameSeconds = run.Game->GetClock().GetUnscaledTimeAsDouble();
    run.Game.reset();
    platform::Trace::Get().Close();
    if (platform::Trace::Get().HasFailed()) {
        ReportTraceProblem();
        return ExitOutputProblem;
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "error: %s\n", fault.c_str());
        return ExitFailure;
    }
    // One last try for what the store refused during play (a full disk may have room again); a
    // run that ends with progress unsaved must not look like one that saved it.
    prefs::Prefs& store = prefs::Prefs::Get();
    if (store.PendingCount() > 0 && !store.Flush()) {
        std::fprintf(
            stderr,
            "error: progress was not saved: %zu values never reached the store (%s); free disk space "
            "or make the data folder writable before the next run\n",
            store.PendingCount(), store.GetFailure().c_str());
        return ExitOutputProblem;
    }
    if (!unfinished.empty()) {
        std::fprintf(stderr, "error: %s\n", unfinished.c_str());
        return ExitOutputProblem;
    }
    if (run.Headless && !options.Hash)
        // No window showed anything: one line says that the game ran, and how far.
        std::printf("bx: played %lld frames headless (%.2f s of game time)\n",
                    static_cast<long long>(run.Frames), gameSeconds);
    return ExitOk;
}

// The exit status of `body`, with every error the layers below throw named on stderr.
template <typename Body>
int Guarded(Body&& body) {
    try {
        return body();
    } catch (const scene::LoadException& e) {
        ReportFileProblem(e.GetError());
        return ExitFileProblem;
    } catch (const prefs::PrefsError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return ExitOutputProblem;
    } catch (const CLI::Error& e) {
        // A value the layers above can only check once the run is set up.
        std::fprintf(stderr, "error: %s\n", e.what());
        return ExitUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return ExitFailure;
    }
}

double RealFrameTime(Run& run) {
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - run.Last).count();
    run.Last = now;
    return dt;
}

#ifdef __EMSCRIPTEN__
// The page owns the loop: it calls this once per animation frame until the run is over, then
// hears the exit status (the page's own `bxExit`) and keeps the last picture on screen.
void BrowserFrame(void* data) {
    auto* run = static_cast<Run*>(data);
    const int status = Guarded([run] {
        if (IsOver(*run)) return FinishRun(*run);
        return StepRun(*run, run->Headless ? run->Settings.HeadlessFrameTime : RealFrameTime(*run));
    });
    if (status == KeepRunning) return;
    emscripten_cancel_main_loop();
    // Whatever the status, the store keeps what it was last given, and the page is told.
    platform::prefs::Prefs::Get().Flush();
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM(
        {
            if (Module["bxExit"]) Module["bxExit"]($0);
        },
        status);
    delete run;
}
#endif

} // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    auto run = std::make_unique<Run>();
    run->Options = options;
    run->Hooks = &hooks;
    if (const int status = StartRun(*run); status != KeepRunning) return status;
#ifdef __EMSCRIPTEN__
    // Frames go at the page's pace (its animation frames); a headless run's are fixed anyway.
    emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, 0);
    return KeepRunning;
#else
    while (!IsOver(*run)) {
        double dt = run->Settings.HeadlessFrameTime;
        if (!run->Headless) {
            const int fps = run->Game->GetClock().GetTargetFrameRate();
            if (fps > 0) std::this_thread::sleep_until(run->Last + std::chrono::duration<double>(1.0 / fps));
            dt = RealFrameTime(*run);
        }
        if (const int status = StepRun(*run, dt); status != KeepRunning) return status;
    }
    return FinishRun(*run);
#endif
}

int RunMain(int argc, char** argv, const AppHooks& hooks) {
    AppOptions options;
    CLI::App cli{"bx: a 3D arcade game"};
    cli.footer(ExitCodesHelp);
    // Numbers are read as text and checked here: the library's own conversion takes "010" as
    // octal, lets "nan" through and prints its limits with hundreds of digits.
    std::string frames, seconds, seed, sceneIndex;
    cli.add_flag("--headless", options.Headless, "run without a window (fixed 1/60 s frames)");
    cli.add_option("--frames", frames, "stop after N frames")->check([](const std::string& t) {
        return CheckCount(t, MaxFrames);
    });
    cli.add_option("--seconds", seconds, "stop after S seconds of unscaled time")->check(CheckSeconds);
    auto* seedOption = cli.add_option("--seed", seed, "seed of the shared random generator")
                           ->check([](const std::string& t) { return CheckCount(t, UINT32_MAX); });
    cli.add_option("--data-dir", options.DataDir,
                   "preferences and analytics folder (default: the XDG data folder)")
        ->check(CheckNotEmpty);
    cli.add_option("--assets", options.Assets,
                   "assets folder (default: ./assets, or the one beside the build or the executable)")
        ->check(CheckNotEmpty);
    cli.add_option("--scene", sceneIndex, "build index of the first scene (default 0, the start-up scene)")
        ->check([](const std::string& t) { return CheckCount(t, 1'000'000); });
    cli.add_option("--trace", options.TraceFile, "write one JSON line per game event to FILE")
        ->check(CheckNotEmpty);
    cli.add_flag("--hash", options.Hash, "print a hash of the final world state");
    cli.add_flag("--validate", options.Validate, "check every file under the assets folder and exit");
    cli.add_option("--log-level", options.LogLevel, "debug, info, warn or error")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    if (hooks.AddOptions) hooks.AddOptions(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a success; every other parse problem has already been named on stderr.
        return cli.exit(e) == 0 ? ExitOk : ExitUsage;
    }
    if (!frames.empty()) options.Frames = static_cast<std::int64_t>(ToCount(frames));
    if (!seconds.empty()) options.Seconds = ToSeconds(seconds);
    if (*seedOption) options.Seed = static_cast<std::uint32_t>(ToCount(seed));
    if (!sceneIndex.empty()) options.Scene = static_cast<int>(ToCount(sceneIndex));

    // Logs go to stderr so that stdout carries only results (the hash, the validation summary).
    platform::log::LogSettings log;
    log.MinLevel = options.LogLevel == "debug"   ? platform::log::Level::Debug
                   : options.LogLevel == "warn"  ? platform::log::Level::Warning
                   : options.LogLevel == "error" ? platform::log::Level::Error
                                                 : platform::log::Level::Info;
    platform::log::Log::Configure(log);
    const int status = Guarded([&] { return RunApp(options, hooks); });
#ifdef __EMSCRIPTEN__
    // The run goes on in the page's frames; it tells the page itself how it ended.
    if (status == KeepRunning) return ExitOk;
    EM_ASM(
        {
            if (Module["bxExit"]) Module["bxExit"]($0);
        },
        status);
#endif
    return status;
}

} // namespace platform::app
