// The `bx` executable: every type files may name is registered, the subsystems are added, then the
// loop runs.
#include "autoplay/AutoplayOptions.h"
#include "autoplay/RoundWatch.h"
#include "core/AppContainer.h"
#include "frame/GameFrame.h"
#include "frame/RegisterAllTypes.h"
#include "game/LevelCheck.h"
#include "levels/ProgressionInfo.h"
#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStorage.h"
#include "platform/render/Font.h"
#include "platform/render/QuadList.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/Schema.h"
#include "platform/ui/components/Presentation.h"
#include "platform/ui/components/UiSystem.h"
#include "progression/ProgressionConfig.h"
#include "progression/UpgradeShop.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// Window, renderer, UI and input: their options and subsystems, kept apart from the rest. In a
// windowed run CreateWindow adds them; headless, the game's frame does, before everything else.
platform::ui::components::PresentationOptions presentation;

// The automatic player, the round bound and the level to start at.
autoplay::AutoplayOptions autoplayOptions;
int startLevel = 0;     // 0: wherever the saved progress stands
int startUpgrades = -1; // -1: the upgrades as bought
autoplay::RoundWatch* roundWatch = nullptr;

constexpr int MaxStartLevel = 1'000'000;
// The progression settings the game scene's provider names.
constexpr const char* ProgressionConfigPath = "config/ProgressionConfig.json";

std::string CheckLevel(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > MaxStartLevel || (text.size() > 1 && text[0] == '0'))
        return "expected a level number from 1 to 1000000, got '" + text.substr(0, 24) + "'";
    return {};
}

void AddPresentationOptions(CLI::App& cli) {
    platform::ui::components::AddPresentationOptions(cli, presentation);
    cli.add_flag_callback(
        "--schema",
        [] {
            platform::scene::TypeRegistry registry;
            game::RegisterAllTypes(registry);
            platform::scene::WriteSchema(platform::scene::DescribeTypes(registry), std::cout);
            throw CLI::Success();
        },
        "print every type a file may name with its fields (kind, range, default or required, meaning) and "
        "exit");
    autoplay::AddAutoplayOptions(cli, autoplayOptions);
    cli.add_option_function<std::string>(
           "--level", [](const std::string& text) { startLevel = std::stoi(text); },
           "play from level N (1 = the first): saves N - 1 completed levels in the data folder's store "
           "before the game starts")
        ->check(CheckLevel);
    cli.add_option_function<std::string>(
           "--upgrades", [](const std::string& text) { startUpgrades = std::stoi(text); },
           "start with every shop upgrade at level N (0 = none bought): saves the levels in the data "
           "folder's "
           "store before the game starts")
        ->check([](const std::string& text) {
            int value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
                value > progression::UpgradeShop::MaxLevel || (text.size() > 1 && text[0] == '0'))
                return "expected an upgrade level from 0 to " +
                       std::to_string(progression::UpgradeShop::MaxLevel) + ", got '" + text.substr(0, 24) +
                       "'";
            return std::string();
        });
}

// SDL tries every video driver it knows, and the ones for a display that is not there print their
// own complaints (a missing XDG_RUNTIME_DIR) that read like ours. The display that exists is the
// one to use; a choice made in the environment stands.
void ChooseVideoDriver() {
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        setenv("SDL_VIDEODRIVER", "wayland,x11", 0);
    else if (x11 && *x11)
        setenv("SDL_VIDEODRIVER", "x11", 0);
    else
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

void CheckInputScript() {
    std::error_code ec;
    if (!presentation.InputScript.empty() && !std::filesystem::is_regular_file(presentation.InputScript, ec))
        throw CLI::ValidationError(
            "--input",
            "expected an input script file, got '" + presentation.InputScript + "' (" +
                (std::filesystem::exists(presentation.InputScript, ec) ? "not a file" : "not found") + ")");
}

// While the store refuses writes, one line over the game says so: the player must not believe this
// session's progress is safe (the log says why, the end of the run says what was never saved).
class StoreNotice final : public platform::render::components::IOverlayDrawer {
public:
    explicit StoreNotice(platform::render::components::IOverlayDrawer& ui) : _ui(&ui) {}
    void DrawOverlay(platform::render::QuadList& overlay, platform::render::Font* font,
                     glm::ivec2 size) override {
        _ui->DrawOverlay(overlay, font, size);
        if (font == nullptr || !platform::prefs::Prefs::Get().IsFailing()) return;
        // Along the bottom edge, below the launcher, where no HUD piece sits.
        const float pixels = std::max(16.0f, static_cast<float>(size.y) / 60.0f);
        overlay.AddText(*font, "Progress is not being saved", pixels, {0.0f, 0.5f * pixels},
                        {static_cast<float>(size.x), 2.5f * pixels}, {1.0f, 0.3f, 0.2f, 1.0f},
                        platform::render::TextAlign::Center, platform::render::TextVerticalAlign::Bottom);
    }

private:
    platform::render::components::IOverlayDrawer* _ui;
};
std::unique_ptr<StoreNotice> storeNotice;

bool CreateWindow(platform::app::Engine& engine, const platform::app::AppOptions&) {
    CheckInputScript();
    if (!platform::ui::components::AddPresentation(engine, presentation, true)) return false;
    auto* render = engine.TryGetSubsystem<platform::render::components::RenderSystem>();
    auto* ui = engine.TryGetSubsystem<platform::ui::components::UiSystem>();
    if (render != nullptr && ui != nullptr) {
        storeNotice = std::make_unique<StoreNotice>(*ui);
        render->SetOverlayDrawer(storeNotice.get());
    }
    return true;
}

void AddSubsystems(platform::app::Engine& engine, const platform::app::AppOptions& options) {
    CheckInputScript();
    if (options.Frames >= 0) {
        // A picture of a frame the run never reaches cannot be taken; say so before playing.
        for (const std::string& text : presentation.Screenshots) {
            platform::render::components::ScreenshotRequest request;
            std::string error;
            if (platform::render::components::ParseScreenshotRequest(text, request, error) &&
                request.Frame >= options.Frames)
                throw CLI::ValidationError("--screenshot", "frame " + std::to_string(request.Frame) +
                                                               " is past the end of a run of --frames " +
                                                               std::to_string(options.Frames));
        }
    }
    // Progress and settings persist in the run's data folder.
    platform::prefs::PrefsSettings prefs;
    prefs.DataDir = engine.GetSettings().DataDir;
    platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::SqlitePrefsStorage>(prefs));
    if (startLevel > 0) {
        // The game reads its progress from the store when it starts, as after an earlier session.
        levels::ProgressionInfo::CurrentLevel = startLevel - 1;
        levels::ProgressionInfo::Save();
    }
    if (startUpgrades >= 0) {
        // The shop's upgrades are named by its settings; a bad file stops the run here with its place.
        progression::UpgradeShop(
            engine.GetAssets().LoadConfig<progression::ProgressionConfig>(ProgressionConfigPath))
            .SetAllLevels(startUpgrades);
    }
    // The frame: presentation (unless the window added it), the services, pause, physics, the
    // world pointer, tweens, animation and the navigation agents.
    frame::GameFrameOptions frame;
    frame.Presentation = presentation;
    frame::AddGameSubsystems(engine, std::move(frame));
    // The start-up scene has done its job once the application container is installed.
    engine.GetScenes().SetStartupCheck([] { return core::AppContainer::Instance() != nullptr; },
                                       "its AppContainer was never installed; check the AppContainer object "
                                       "and its components in the start-up scene");
    // Last: the round watch reads each frame once everything else has ended it.
    roundWatch = autoplay::InstallAutoplay(engine, autoplayOptions);
}

std::string CheckRun(platform::app::Engine&) {
    return roundWatch ? roundWatch->GetFailure() : std::string();
}

// Every screenshot asked for must exist when the run ends; a missing one fails the run.
std::string Finish(platform::app::Engine& engine, const platform::app::AppOptions&) {
    const auto* render = engine.TryGetSubsystem<platform::render::components::RenderSystem>();
    for (const std::string& text : presentation.Screenshots) {
        platform::render::components::ScreenshotRequest request;
        std::string error;
        if (!platform::render::components::ParseScreenshotRequest(text, request, error)) continue;
        const bool written = render && std::find(render->GetWrittenScreenshots().begin(),
                                                 render->GetWrittenScreenshots().end(),
                                                 request.Path) != render->GetWrittenScreenshots().end();
        if (!written) return "screenshot " + text + " was not written (see the log above)";
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    ChooseVideoDriver();
    platform::app::AppHooks hooks;
    hooks.RegisterTypes = game::RegisterAllTypes;
    hooks.AddOptions = AddPresentationOptions;
    hooks.CreateWindow = CreateWindow;
    hooks.AddSubsystems = AddSubsystems;
    hooks.Finish = Finish;
    hooks.CheckRun = CheckRun;
    hooks.AddLoadChecks = [](platform::app::Engine& engine) {
        auto& assets = engine.GetAssets();
        engine.GetScenes().SetSceneCheck(
            [&assets](const auto& scene, const auto& display, const auto& places) {
                game::CheckLevelScene(scene, display, places, assets);
            });
        assets.SetPrefabCheck([&assets](const auto& prefab, const auto& display) {
            game::CheckLevelPrefab(prefab, display, assets);
        });
    };
    return platform::app::RunMain(argc, argv, hooks);
}
