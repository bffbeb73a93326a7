#include "platform/app/App.h"

#include "platform/trace/Trace.h"

#include "platform/log/Log.h"
#include "platform/prefs/DataDir.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

namespace platform::app {

namespace {
constexpr int ExitFileProblem = 2;
constexpr int ExitFailure = 1;

void ReportFileProblem(const scene::LoadError& error) {
    std::fprintf(stderr, "error: %s\n", error.ToString().c_str());
}
} // namespace

std::filesystem::path ResolveDataDir(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bx";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/bx";
    return std::filesystem::current_path() / ".bx-data";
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

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    if (options.Validate) return ValidateAssets(options.Assets, hooks) == 0 ? 0 : ExitFileProblem;

    if (!options.TraceFile.empty() && !platform::Trace::Get().Open(options.TraceFile)) {
        std::fprintf(stderr, "error: cannot write the trace file %s\n", options.TraceFile.c_str());
        return ExitFailure;
    }
    EngineSettings settings;
    settings.AssetsRoot = options.Assets;
    settings.DataDir =
        options.DataDir.empty() ? platform::prefs::DefaultDataDir() : std::filesystem::path(options.DataDir);
    settings.Seed = options.Seed;
    settings.Headless = true;
    auto engine = std::make_unique<Engine>(settings);
    if (hooks.RegisterTypes) hooks.RegisterTypes(engine->GetTypes());
    bool headless = options.Headless || !hooks.CreateWindow;
    if (!headless && !hooks.CreateWindow(*engine, options)) {
        platform::log::Log::Warning("no display: running headless");
        headless = true;
    }
    engine->SetHeadless(headless);
    if (hooks.AddSubsystems) hooks.AddSubsystems(*engine, options);

    try {
        engine->Start(options.Scene);
    } catch (const scene::LoadException& e) {
        ReportFileProblem(e.GetError());
        return ExitFileProblem;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::int64_t frames = 0;
    while (true) {
        if (options.Frames >= 0 && frames >= options.Frames) break;
        if (options.Seconds >= 0 && engine->GetClock().GetUnscaledTimeAsDouble() + 1e-9 >= options.Seconds)
            break;
        if (engine->IsQuitRequested()) break;
        double dt = settings.HeadlessFrameTime;
        if (!headless) {
            const int fps = engine->GetClock().GetTargetFrameRate();
            if (fps > 0) std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / fps));
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine->Step(dt);
        ++frames;
        if (const auto& fatal = engine->TryGetFatalError()) {
            ReportFileProblem(*fatal);
            return ExitFileProblem;
        }
    }
    if (options.Hash)
        std::printf("world-hash %016llx\n", static_cast<unsigned long long>(engine->ComputeHash()));
    engine.reset();
    platform::Trace::Get().Close();
    return 0;
}

int RunMain(int argc, char** argv, const AppHooks& hooks) {
    AppOptions options;
    CLI::App cli{"bx: a 3D arcade game"};
    cli.add_flag("--headless", options.Headless, "run without a window (fixed 1/60 s frames)");
    cli.add_option("--frames", options.Frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.Seconds, "stop after S seconds of game time")
        ->check(CLI::NonNegativeNumber);
    std::uint32_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "seed of the shared random generator");
    cli.add_option("--data-dir", options.DataDir, "preferences and analytics folder");
    cli.add_option("--assets", options.Assets, "assets folder")->capture_default_str();
    cli.add_option("--scene", options.Scene, "build index of the first scene")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--trace", options.TraceFile, "write one JSON line per game event to FILE");
    cli.add_flag("--hash", options.Hash, "print a hash of the final world state");
    cli.add_flag("--validate", options.Validate, "check every file under the assets folder and exit");
    cli.add_option("--log-level", options.LogLevel, "debug, info, warn or error")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    if (hooks.AddOptions) hooks.AddOptions(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOption) options.Seed = seed;

    // Logs go to stderr so that stdout carries only results (the hash, the validation summary).
    platform::log::LogSettings log;
    log.MinLevel = options.LogLevel == "debug"   ? platform::log::Level::Debug
                   : options.LogLevel == "warn"  ? platform::log::Level::Warning
                   : options.LogLevel == "error" ? platform::log::Level::Error
                                                 : platform::log::Level::Info;
    platform::log::Log::Configure(log);
    try {
        return RunApp(options, hooks);
    } catch (const scene::LoadException& e) {
        ReportFileProblem(e.GetError());
        return ExitFileProblem;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return ExitFailure;
    }
}

} // namespace platform::app
