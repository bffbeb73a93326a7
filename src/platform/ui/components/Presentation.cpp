/*
 * Turns command-line text into working input, render and UI subsystems. Window, screenshot and
 * safe-area values stay plain strings and go through the same parsers twice: during command-line
 * parsing, for a readable message, and again in AddPresentation, which throws if the options were
 * filled some other way. The pointer source is chosen last, because the choice depends on whether
 * a window really opened. ConnectWorldPointer is a separate step, since it needs the UI and
 * physics subsystems to be present already.
 */
#include "platform/ui/components/Presentation.h"

#include "platform/app/Engine.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SdlInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/LoadError.h"
#include "platform/ui/components/UiSystem.h"

#include <CLI/CLI.hpp>
#include <cctype>

namespace platform::ui::components {
namespace {

// In a window an input script drives the game, yet the window's own events (close, resize)
// still need the SDL queue drained; desktop taps are dropped so they cannot disturb the script.
class ScriptInWindowSource final : public input::IInputSource {
public:
    // Owns both sources but only borrows `system`, which has to outlive this object.
    ScriptInWindowSource(std::unique_ptr<input::ScriptedInputSource> script,
                         std::unique_ptr<input::SdlInputSource> sdl, input::components::InputSystem& system)
        : _script(std::move(script)), _sdl(std::move(sdl)), _system(&system) {}
    // The quit request is passed on by hand because it would otherwise be lost with the rest of
    // the SDL input; only the script writes to the state the game reads.
    void Poll(input::InputState& state, const input::InputClock& clock) override {
        // The discarded state is private to this class, so its frame has to be started here.
        _ignored.BeginFrame();
        _sdl->Poll(_ignored, clock);
        if (_sdl->IsQuitRequested()) _system->RequestQuit();
        _script->Poll(state, clock);
    }

private:
    std::unique_ptr<input::ScriptedInputSource> _script;
    std::unique_ptr<input::SdlInputSource> _sdl;
    input::components::InputSystem* _system;
    input::InputState _ignored;
};

// The command line names the option itself; drop the "--option: " our parsers put first.
std::string WithoutOptionName(std::string error) {
    // "--window: bad size" becomes "bad size"; text without the leading dashes or without ": " is
    // returned unchanged.
    if (error.rfind("--", 0) == 0)
        if (const std::size_t colon = error.find(": "); colon != std::string::npos) error.erase(0, colon + 2);
    return error;
}

// Adapts a parser to a CLI11 check, where an empty string means the value is accepted and other
// text is the error shown. The parsed size is thrown away; AddPresentation parses the string
// again.
std::string CheckWith(bool (*parse)(std::string_view, glm::ivec2&, std::string&), const std::string& text) {
    glm::ivec2 size;
    std::string error;
    return parse(text, size, error) ? std::string() : WithoutOptionName(error);
}

} // namespace

// CLI11 keeps references to the members of `options`, so the struct must stay alive and in place
// until parsing is done.
void AddPresentationOptions(CLI::App& cli, PresentationOptions& options) {
    cli.add_option("--window", options.Window, "display size WxH in pixels (default 1080x1920)")
        ->check([](const std::string& text) { return CheckWith(render::ParseWindowSize, text); });
    // The target is a vector, so repeated options add up, and the check sees one value at a time.
    cli.add_option("--screenshot", options.Screenshots,
                   "write frame FRAME (0 = first) to FILE.png; repeatable")
        ->check([](const std::string& text) {
            render::components::ScreenshotRequest request;
            std::string error;
            return render::components::ParseScreenshotRequest(text, request, error)
                       ? std::string()
                       : WithoutOptionName(error);
        });
    cli.add_option("--safe-area", options.SafeArea, "simulate a notch: safe area X,Y,W,H in display pixels")
        ->check([](const std::string& text) {
            Rect area;
            std::string error;
            return ParseSafeArea(text, area, error) ? std::string() : WithoutOptionName(error);
        });
    // Has no check here: a script that cannot be loaded is reported by AddPresentation.
    cli.add_option("--input", options.InputScript, "drive the pointer and keys from a timed input script");
}

// A headless run returns true even if no drawing context could be opened. A windowed run returns
// true only if the window itself opened; a successful off-screen fallback still gives false.
bool AddPresentation(app::Engine& engine, const PresentationOptions& options, bool windowed) {
    std::string error;
    glm::ivec2 size{1080, 1920};
    if (!options.Window.empty() && !render::ParseWindowSize(options.Window, size, error))
        throw std::invalid_argument(error);

    auto& input = engine.AddSubsystem(std::make_unique<input::components::InputSystem>(engine));
    std::unique_ptr<input::ScriptedInputSource> script;
    if (!options.InputScript.empty()) {
        script = input::ScriptedInputSource::Load(options.InputScript, error);
        if (!script) {
            // "FILE:LINE: reason" becomes "FILE: line LINE: reason".
            std::string message = error;
            const std::string prefix = options.InputScript + ":";
            if (error.rfind(prefix, 0) == 0) {
                message = error.substr(prefix.size());
                if (!message.empty() && std::isdigit(static_cast<unsigned char>(message[0])))
                    message = "line " + message;
                else if (message.rfind(" ", 0) == 0)
                    message.erase(0, 1);
            }
            throw scene::LoadException(scene::LoadError{options.InputScript, "", message});
        }
    }

    // Kept in a local so the fallback below can reuse the same size and screenshots with just
    // Windowed changed.
    render::components::RenderSystemSettings renderSettings;
    renderSettings.Windowed = windowed;
    renderSettings.DisplaySize = size;
    for (const std::string& text : options.Screenshots) {
        render::components::ScreenshotRequest request;
        if (!render::components::ParseScreenshotRequest(text, request, error))
            throw std::invalid_argument(error);
        renderSettings.Screenshots.push_back(request);
    }
    auto renderSystem = std::make_unique<render::components::RenderSystem>(engine, renderSettings);
    // Holds the result of the first attempt only; the fallback does not update it, and hasWindow
    // below relies on that.
    bool opened = renderSystem->Open(error);
    if (!opened) {
        platform::log::Log::Warning(error);
        if (windowed) {
            // Fall back to headless drawing for screenshots, or none at all.
            renderSettings.Windowed = false;
            // The settings go in through the constructor, so changing one means building a new
            // system in place of the one that failed.
            renderSystem = std::make_unique<render::components::RenderSystem>(engine, renderSettings);
            if (!renderSystem->Open(error) && !renderSettings.Screenshots.empty())
                platform::log::Log::Error("screenshots cannot be taken: {}", error);
        } else {
            platform::log::Log::Error("screenshots cannot be taken: {}", error);
        }
    }
    // Added even when nothing could be opened, so the render subsystem can still be looked up;
    // UiSystem asks HasGpu before it takes the display size from it.
    auto& render = engine.AddSubsystem(std::move(renderSystem));
    auto& ui = engine.AddSubsystem(std::make_unique<UiSystem>(engine, size));
    render.SetOverlayDrawer(&ui);
    if (!options.SafeArea.empty()) {
        Rect area;
        if (!ParseSafeArea(options.SafeArea, area, error)) throw std::invalid_argument(error);
        ui.GetDisplay().SetSafeArea(area);
    }

    render::Window* window = render.TryGetWindow();
    const bool hasWindow = window != nullptr && windowed && opened;
    if (hasWindow) {
        // Both callbacks capture the raw window pointer, so the window must outlive the input
        // source. The first turns window positions into the display pixels that UI rectangles use.
        auto sdl = std::make_unique<input::SdlInputSource>(
            [window](float x, float y) { return window->WindowToDisplay(x, y); },
            [window](const SDL_Event& e) { window->HandleEvent(e); });
        if (script)
            input.SetSource(std::make_unique<ScriptInWindowSource>(std::move(script), std::move(sdl), input));
        else
            input.SetSource(std::move(sdl));
    } else if (script) {
        // Without a window there is no SDL queue to drain, so the script is used directly. A
        // headless run without a script sets no source at all.
        input.SetSource(std::move(script));
    }
    return !windowed || hasWindow;
}

// Does nothing when either subsystem is absent; taps that miss the UI then hit nothing.
void ConnectWorldPointer(app::Engine& engine) {
    auto* ui = engine.TryGetSubsystem<UiSystem>();
    auto* physics = engine.TryGetSubsystem<physics::PhysicsSystem>();
    if (!ui || !physics) return;
    ui->SetWorldRaycaster([physics](const render::Ray& ray) -> scene::GameObject* {
        // Colliders further than 1000 units along the ray count as missed.
        auto hit = physics->Raycast(ray.Origin, ray.Direction, 1000.0f);
        return hit && hit->HitCollider ? &hit->HitCollider->GetGameObject() : nullptr;
    });
}

} // namespace platform::ui::components
