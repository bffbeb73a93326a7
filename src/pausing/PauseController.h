#pragma once
// The pause of a round in play. A pause is not a system of the game group: while paused that
// group does not run at all (the engine skips game frames), so something outside it has to see
// the keys, the window's events and the pause screen's buttons. The controller is an engine
// subsystem; it reads each frame's input right after the input source has filled it, before
// time advances, so a frame is either wholly played or wholly paused.
//
// The world comes from the play screen's pause button when that screen is first created; the
// pause screen, asked for once at the same moment and hidden at once, is then shown and hidden
// directly, since no request could be served while the game group stands still.

#include "platform/app/ISubsystem.h"
#include "platform/ecs/WorldRef.h"

#include <string_view>

namespace platform::app {
class Engine;
}

namespace ui {
class ECSUIScreen;
}

namespace pausing {

/// The screen layer above the main one, and the pause screen on it.
enum Layers : int { PauseLayer = 1 };
enum PauseScreens : int { PauseScreen = 0 };

/// Why a pause starts or ends, as the `pause` trace event names it.
enum class PauseReason { Button, Key, Focus, Background };
std::string_view GetReasonName(PauseReason why);

class PauseController final : public platform::app::ISubsystem {
public:
    explicit PauseController(platform::app::Engine& engine) : _engine(&engine) {}

    /// The round's world (weakly held): its playing state is what may be paused, its pause screen
    /// what a pause shows.
    void Bind(ecs::World& world) { _world = ecs::WorldRef(&world); }
    /// A click asks: the pause starts with the next frame. Nothing happens outside a round in play.
    void RequestPause(PauseReason why);
    /// A click asks: play goes on with the next frame.
    void RequestResume(PauseReason why);

    /// The current frame is paused.
    bool IsPaused() const { return _paused; }

    /// Step 1, after the input source: the back keys, the window's focus and the background, then
    /// what the last frame's clicks asked for. Losing the focus or going to the background also
    /// flushes the preferences store, whatever the game is doing, so a kill then loses nothing.
    void BeginFrame() override;

private:
    /// The pause screen, its record marked `active`; nullptr before it exists.
    ui::ECSUIScreen* TryGetPauseScreen(bool active);
    bool IsPauseScreenUp() const;
    bool IsRoundInPlay() const;
    void Pause(PauseReason why);
    void Resume(PauseReason why);

    platform::app::Engine* _engine;
    ecs::WorldRef _world;
    bool _paused = false;
    enum class Request { None, Pause, Resume } _request = Request::None;
    PauseReason _requestReason = PauseReason::Button;
};

/// Adds the controller after the input subsystem (whose state it reads); returns it. Without an
/// input subsystem only the buttons can pause.
PauseController& InstallPause(platform::app::Engine& engine);

} // namespace pausing
