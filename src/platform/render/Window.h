#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. The game sees a display of the size
// asked for (1080 x 1920 by default, a phone held upright); when that does not fit the desktop the
// window is shown scaled down, and pointer positions are mapped back to display pixels, so the
// same input script means the same taps at any window size. A hidden window serves as the
// off-screen context of headless captures.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace platform::render {

struct WindowSettings {
    std::string Title = "BX";
    glm::ivec2 DisplaySize{1080, 1920}; ///< pixels the game renders and lays out for
    bool Resizable = true;
    bool Hidden = false; ///< no visible window: an off-screen context
    bool VSync = true;
    bool FitToDesktop = true; ///< scale the window down to fit the usable desktop area
};

class Window {
public:
    /// Opens the window and its context and makes the context current; null and `error` when
    /// there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The display the game lays out for, in pixels (follows window resizes at the same scale).
    glm::ivec2 GetDisplaySize() const { return _displaySize; }
    /// The window's drawable area in pixels.
    glm::ivec2 GetDrawableSize() const;
    /// Window coordinates (points, origin top-left) to display pixels (origin bottom-left).
    glm::vec2 WindowToDisplay(float x, float y) const;

    /// Follows resizes; give it every SDL event (the SDL input source does through its hook).
    void HandleEvent(const SDL_Event& event);
    void SwapBuffers();
    /// Turns vertical sync on or off; false when the driver refuses.
    bool SetVSync(bool enabled);
    SDL_Window* GetSdlWindow() { return _window; }

private:
    Window() = default;
    void UpdateDisplaySize();

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    float _scale = 1.0f; // window points per display pixel
    glm::ivec2 _displaySize{0, 0};
};

/// Parses "WxH" (e.g. "1080x1920"); false and `error` for anything else.
bool ParseWindowSize(std::string_view text, glm::ivec2& size, std::string& error);

} // namespace platform::render
