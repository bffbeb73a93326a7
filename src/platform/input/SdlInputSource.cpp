/*
 * Drains the SDL event queue on each poll and turns the events into calls on the input state. The
 * hook, if set, sees every event first, even those ignored here. Positions pass through the
 * mapper, if there is one, before they reach the state. Mouse and touch share one pointer: the
 * first finger down is tracked until it lifts, and other fingers are ignored meanwhile.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL2/SDL.h>

namespace platform::input {

SdlInputSource::SdlInputSource(CoordinateMapper mapper, EventHook hook)
    : _mapper(std::move(mapper)), _hook(std::move(hook)) {}

void SdlInputSource::Poll(InputState& state, const InputClock&) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(state, event);
}

glm::vec2 SdlInputSource::Map(float x, float y) const {
    if (_mapper) return _mapper(x, y);
    return {x, y};
}

void SdlInputSource::Handle(InputState& state, const SDL_Event& event) {
    if (_hook) _hook(event);
    switch (event.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send synthetic mouse events; the finger path handles those.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        state.PressPointer(Map(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        state.ReleasePointer(Map(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // While a finger is tracked, motion of a real mouse must not pull the shared pointer away
        // from it.
        if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerActive) break;
        state.MovePointer(Map(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // A finger is adopted only when it lands while none is tracked. A second finger fails the
        // id check below, and after the first one lifts it still moves nothing until it lands
        // again.
        if (event.type == SDL_FINGERDOWN && !_fingerActive) {
            _fingerActive = true;
            _finger = event.tfinger.fingerId;
        }
        if (!_fingerActive || event.tfinger.fingerId != _finger) break;
        // Finger coordinates are fractions of the window; the mapper takes window points.
        int w = 1, h = 1;
        // With a window 800 wide, a finger x of 0.25 becomes 200. If the window is not found, the
        // size stays 1 by 1 and the fraction goes to the mapper unscaled.
        if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID))
            SDL_GetWindowSize(window, &w, &h);
        const glm::vec2 p =
            Map(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h));
        if (event.type == SDL_FINGERDOWN)
            state.PressPointer(p);
        else if (event.type == SDL_FINGERMOTION)
            state.MovePointer(p);
        else {
            state.ReleasePointer(p);
            _fingerActive = false;
        }
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) state.PressKey(MapKey(event.key.keysym.sym));
        break;
    case SDL_KEYUP:
        state.ReleaseKey(MapKey(event.key.keysym.sym));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.LoseFocus();
        // A minimised window is out of sight as an application in the background is.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) state.EnterBackground();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        state.EnterBackground();
        break;
    default:
        break;
    }
}

Key SdlInputSource::MapKey(SDL_Keycode code) {
    // The offsets work because letters, digits and F1 to F12 each run without gaps in both SDL's
    // codes and Key: SDLK_c is SDLK_a + 2, which gives Key::C. Reordering those runs in Key would
    // break the mapping.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_AC_BACK:
        return Key::AcBack;
    default:
        // PressKey and ReleaseKey ignore Key::None, so a key without a mapping has no effect.
        return Key::None;
    }
}

} // namespace platform::input
