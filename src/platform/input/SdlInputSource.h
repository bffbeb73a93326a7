#pragma once
// Turns SDL's event queue into the frame's input: mouse button 0 or the first finger is the primary
// pointer (a second finger is ignored until the first lifts), keys map to `Key`. It is the one
// place that drains SDL's queue, so window and quit events are handed on through a hook.

#include "platform/input/IInputSource.h"

#include <SDL2/SDL_events.h>

#include <functional>

namespace platform::input {

class SdlInputSource final : public IInputSource {
public:
    /// Maps SDL window coordinates (origin top-left, in window points) to display pixels with the
    /// origin bottom-left. Unset: y is flipped against the window's height only.
    using CoordinateMapper = std::function<glm::vec2(float windowX, float windowY)>;
    /// Sees every event before input handles it (window resizes, quit).
    using EventHook = std::function<void(const SDL_Event&)>;

    SdlInputSource(CoordinateMapper mapper, EventHook hook);

    void Poll(InputState& state, const InputClock& clock) override;

    /// The user closed the window or pressed the quit shortcut.
    bool IsQuitRequested() const { return _quit; }

    /// Handles one event (exposed so tests can feed synthetic events without a queue).
    void Handle(InputState& state, const SDL_Event& event);

    /// The `Key` for an SDL key code, or `Key::None`.
    static Key MapKey(SDL_Keycode code);

private:
    glm::vec2 Map(float x, float y) const;

    CoordinateMapper _mapper;
    EventHook _hook;
    bool _quit = false;
    bool _fingerActive = false;
    SDL_FingerID _finger = 0;
};

} // namespace platform::input
