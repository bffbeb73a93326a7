/*
 * Opens an SDL window with a GL context and maps between window points and the display pixels the
 * game lays out for. Create sets the GL attributes, picks a scale, then makes the window, the
 * context and the current binding in that order; a failure returns null with `error` set. _scale
 * stays fixed after that, and a resize seen by HandleEvent makes UpdateDisplaySize divide the new
 * window size by it. WindowToDisplay relies on the resulting _displaySize for pointer positions.
 * ParseWindowSize uses no window and only reads a size from text.
 */
#include "platform/render/Window.h"

#include "platform/render/detail/Gl.h"
#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::render {

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
    if (settings.DisplaySize.x <= 0 || settings.DisplaySize.y <= 0) {
        error = "window size must be positive";
        return nullptr;
    }
    // Video is started only if it is not running yet, and the destructor leaves it running.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL may fall back to a driver that shows nothing: fine for an off-screen
    // context, but a window nobody can see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (invisible && !settings.Hidden) {
        error = "no display to open a window on";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // A browser offers GL ES (WebGL 2), which has everything the renderer calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL applies GL attributes while it creates the window and context, so they all have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling happens in the renderer's own target; the window only shows the result.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    float scale = 1.0f;
    if (settings.FitToDesktop && !settings.Hidden) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Leave room for the title bar and borders.
            const float fx =
                static_cast<float>(usable.w) * 0.95f / static_cast<float>(settings.DisplaySize.x);
            const float fy =
                static_cast<float>(usable.h) * 0.92f / static_cast<float>(settings.DisplaySize.y);
            // The tighter axis wins and 1.0 keeps a small display from being enlarged. With 1920 x
            // 1040 usable and a 1080 x 1920 display, fx is 1.69 and fy 0.498, so the window
            // becomes 538 x 957 points.
            scale = std::min({1.0f, fx, fy});
        }
    }
    // From here the unique_ptr owns the half-built window, so each early return below runs the
    // destructor on whatever exists. The constructor is private, which rules out make_unique.
    auto window = std::unique_ptr<Window>(new Window());
    window->_scale = scale;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.Resizable && !settings.Hidden) flags |= SDL_WINDOW_RESIZABLE;
    const int w =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(settings.DisplaySize.x) * scale)));
    const int h =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(settings.DisplaySize.y) * scale)));
    // A hidden window can be tiny because the frame is drawn into the renderer's own target, not
    // into the window.
    window->_window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.Hidden ? 16 : w, settings.Hidden ? 16 : h, flags);
    if (window->_window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        // The required version holds the major number in the tens and the minor in the units: 33
        // would print as 3.3.
        error = std::string("cannot create an ") + detail::GlApiName + " " +
                std::to_string(detail::RequiredGlVersion / 10) + "." +
                std::to_string(detail::RequiredGlVersion % 10) + " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    if (detail::GlVersion() < detail::RequiredGlVersion) {
        error = std::string(detail::GlApiName) + " " + std::to_string(detail::RequiredGlVersion / 10) + "." +
                std::to_string(detail::RequiredGlVersion % 10) + " is needed";
        return nullptr;
    }
    // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent. A
    // refusal is no error here; the window is returned all the same.
    window->SetVSync(settings.VSync);
    // A hidden window must not derive its display from its 16 x 16 points, so it takes the
    // requested size directly.
    if (settings.Hidden)
        window->_displaySize = settings.DisplaySize;
    else
        window->UpdateDisplaySize();
    // A desktop that refuses the exact size still gives the game the size it asked for.
    if (!settings.Resizable || settings.Hidden) window->_displaySize = settings.DisplaySize;
    return window;
}

// The context is deleted before the window it was made for. Either can be null when Create gave up
// half way.
Window::~Window() {
    if (_context != nullptr) SDL_GL_DeleteContext(_context);
    if (_window != nullptr) SDL_DestroyWindow(_window);
}

// On a high-density screen this can exceed the size in points: 540 points across at a factor of 2
// are 1080 pixels.
glm::ivec2 Window::GetDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

// Undoes the scale chosen in Create: 540 x 960 points at scale 0.5 give 1080 x 1920. The lower
// bound of 1 keeps WindowToDisplay from dividing by zero.
void Window::UpdateDisplaySize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    _displaySize = {std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / _scale))),
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(h) / _scale)))};
}

// For a 1080 x 1920 display in a 1000 x 960 window, fit is 0.5 and offsetX 230, so the point (500,
// 240) gives dx 540 and dy 480, returned as (540, 1440) because y is flipped. Points on the bars
// beside the frame are not clamped and land outside the display.
glm::vec2 Window::WindowToDisplay(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    // The frame is fitted into the window keeping its shape; undo that placement.
    const float fit = std::min(static_cast<float>(w) / static_cast<float>(_displaySize.x),
                               static_cast<float>(h) / static_cast<float>(_displaySize.y));
    const float offsetX = (static_cast<float>(w) - static_cast<float>(_displaySize.x) * fit) * 0.5f;
    const float offsetY = (static_cast<float>(h) - static_cast<float>(_displaySize.y) * fit) * 0.5f;
    const float dx = (x - offsetX) / fit;
    const float dy = (y - offsetY) / fit;
    return {dx, static_cast<float>(_displaySize.y) - dy};
}

void Window::HandleEvent(const SDL_Event& event) {
    // SDL sends SIZE_CHANGED for resizes by the user and by the program alike; the id test skips
    // events of other windows.
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(_window) &&
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        UpdateDisplaySize();
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

bool Window::SetVSync(bool enabled) {
    if (!enabled) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive sync first, then plain sync.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// Splits at the first x, and each half must be a number to its last character, so "1080x",
// "1080x1920px" and "10x20x30" fail. from_chars also reports numbers too large for int. A negative
// number parses but fails the range test, which accepts 1 to 16384. `size` is written only on
// success.
bool ParseWindowSize(std::string_view text, glm::ivec2& size, std::string& error) {
    const std::size_t x = text.find_first_of("xX");
    int w = 0, h = 0;
    bool ok = x != std::string_view::npos;
    if (ok) {
        auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
        auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
        ok = e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x &&
             p2 == text.data() + text.size();
    }
    if (!ok || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = "--window: expected WIDTHxHEIGHT in pixels, e.g. 1080x1920, got '" + std::string(text) + "'";
        return false;
    }
    size = {w, h};
    return true;
}

} // namespace platform::render
