/*
 * Registers the autoplay and round-bound switches with CLI11, then acts on the parsed values.
 * AddAutoplayOptions binds each switch to a field of the caller's AutoplayOptions, so that object
 * must outlive the parse. InstallAutoplay runs after parsing. It gives the input system a player
 * as its source, wrapped with an SDL source when there is a window to show, and adds a RoundWatch
 * when a bound or the leak check was asked for.
 */
#include "autoplay/AutoplayOptions.h"

#include "autoplay/AutoPlayer.h"
#include "autoplay/RoundWatch.h"
#include "platform/app/Engine.h"
#include "platform/input/SdlInputSource.h"
#include "platform/input/components/InputSystem.h"
#include "platform/render/Window.h"
#include "platform/render/components/RenderSystem.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace autoplay {

namespace {

// In a window the player owns the pointer, yet the window's events (close, resize) still need the
// SDL queue drained; the desktop's own clicks are dropped so they cannot disturb the player.
class WindowedAutoPlayer final : public platform::input::IInputSource {
public:
    // Takes ownership of both sources but only borrows the input system, which must stay alive for
    // as long as this source is polled.
    WindowedAutoPlayer(std::unique_ptr<AutoPlayer> player,
                       std::unique_ptr<platform::input::SdlInputSource> sdl,
                       platform::input::components::InputSystem& system)
        : _player(std::move(player)), _sdl(std::move(sdl)), _system(&system) {}

    void Poll(platform::input::InputState& state, const platform::input::InputClock& clock) override {
        // SDL writes into this throwaway state, so the desktop pointer never reaches the state the
        // player fills.
        _ignored.BeginFrame();
        _sdl->Poll(_ignored, clock);
        // The input system sees just this wrapper, so a quit noticed by the inner SDL source would
        // be lost unless passed on here.
        if (_sdl->IsQuitRequested()) _system->RequestQuit();
        _player->Poll(state, clock);
    }

private:
    std::unique_ptr<AutoPlayer> _player;
    std::unique_ptr<platform::input::SdlInputSource> _sdl;
    platform::input::components::InputSystem* _system;
    platform::input::InputState _ignored;
};

// CLI11 validator: an empty return accepts the text, anything else is the error shown.
std::string CheckRounds(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each test catches its own kind of text: "12x" leaves end short of the last character, a
    // number too big for 64 bits sets ec, "0" and "-3" fall below 1, and "007" is refused for its
    // leading zero.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > 1'000'000 || (text.size() > 1 && text[0] == '0'))
        return "expected a whole number of rounds from 1 to 1000000, got '" + text.substr(0, 24) + "'";
    return {};
}

} // namespace

void AddAutoplayOptions(CLI::App& cli, AutoplayOptions& options, const std::string& inputOption) {
    auto* autoplay =
        cli.add_option("--autoplay", options.Mode,
                       "let the built-in player play through the pointer (play, the default) or only start "
                       "rounds and press the result screens' buttons (idle), or play and buy in the shop "
                       "before every round (shop); or play carelessly, never aiming, tapping as soon as the "
                       "reload allows: straight ahead (straight), a random spot (random), a spot sweeping "
                       "the width (wiper), or a random spot every 0.25 s whatever the reload (slow)")
            ->expected(0, 1)
            ->default_str("play")
            ->check(CLI::IsMember({"play", "idle", "shop", "straight", "random", "wiper", "slow"}));
    // The lookup gives null when the input option is not registered yet, and then no exclusion is
    // set, so the caller must add that option before calling this.
    if (CLI::Option* input = cli.get_option_no_throw(inputOption)) autoplay->excludes(input);
    // CLI11 runs the check before this callback, so std::stoll sees nothing but digits within
    // range and cannot throw.
    cli.add_option_function<std::string>(
           "--rounds", [&options](const std::string& text) { options.Rounds = std::stoll(text); },
           "stop after N rounds (a round ends when its result screen is due)")
        ->check(CheckRounds);
    cli.add_flag("--leak-check", options.LeakCheck,
                 "at every round start, compare the live entities and scene objects with the last start of "
                 "the same level; a difference ends the run with status 1");
    cli.add_option(
           "--leak-check-except", options.LeakCheckExcept,
           "leave out of the leak check the entities holding this component type (as the trace's `live` "
           "events name it), or the root objects of this name with all under them; repeatable")
        ->needs("--leak-check");
}

RoundWatch* InstallAutoplay(platform::app::Engine& engine, const AutoplayOptions& options) {
    if (!options.Mode.empty()) {
        // The source is handed to an existing input subsystem, hence a missing one is an error
        // here rather than a silent run without a player.
        auto* input = engine.TryGetSubsystem<platform::input::components::InputSystem>();
        if (!input) throw std::logic_error("--autoplay needs the input subsystem");
        AutoPlayerSettings settings;
        // The command line has already limited the names; this catches options filled in by other
        // code.
        if (!TryParseAutoPlayMode(options.Mode, settings.Mode))
            throw std::invalid_argument("unknown --autoplay mode '" + options.Mode + "'");
        auto player = std::make_unique<AutoPlayer>(engine, settings);
        auto* render = engine.TryGetSubsystem<platform::render::components::RenderSystem>();
        // Null when headless or without a renderer or window; the player is then installed bare,
        // as there are no window events to drain.
        platform::render::Window* window = render && !engine.IsHeadless() ? render->TryGetWindow() : nullptr;
        if (window) {
            // Both callbacks hold the raw window pointer, so the window must outlive the source.
            auto sdl = std::make_unique<platform::input::SdlInputSource>(
                [window](float x, float y) { return window->WindowToDisplay(x, y); },
                [window](const SDL_Event& e) { window->HandleEvent(e); });
            input->SetSource(std::make_unique<WindowedAutoPlayer>(std::move(player), std::move(sdl), *input));
        } else {
            input->SetSource(std::move(player));
        }
    }
    // A negative Rounds means no bound. With `--leak-check` alone, Rounds stays -1 and the watch
    // is still added, just without a limit.
    if (options.Rounds < 0 && !options.LeakCheck) return nullptr;
    RoundWatchSettings watch;
    watch.Rounds = options.Rounds;
    watch.LeakCheck = options.LeakCheck;
    watch.LeakCheckExcept = options.LeakCheckExcept;
    // The engine receives the watch; the caller gets a borrowed pointer and must not delete it.
    return &engine.AddSubsystem(std::make_unique<RoundWatch>(engine, watch));
}

} // namespace autoplay
