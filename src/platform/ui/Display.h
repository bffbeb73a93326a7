#pragma once
// The display the game runs on: its size in pixels, orientation and safe area (the part not
// covered by notches and rounded corners). An interface, so the window, a headless run and tests
// each give their own; `--safe-area X,Y,W,H` simulates a notch on a desktop.

#include "platform/ui/Rect.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

enum class ScreenOrientation { AutoRotation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class IDisplay {
public:
    virtual ~IDisplay() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual ScreenOrientation GetOrientation() const = 0;
    /// In display pixels, origin bottom-left; the whole display when nothing is covered.
    virtual Rect GetSafeArea() const = 0;
};

/// A display whose size is set by its owner (the window each frame, or a headless run once).
class Display final : public IDisplay {
public:
    explicit Display(glm::ivec2 size = {1080, 1920}) : _size(size) {}

    void SetSize(glm::ivec2 size) { _size = size; }
    /// Simulated safe area in display pixels; nothing means the whole display.
    void SetSafeArea(std::optional<Rect> safeArea) { _safeArea = safeArea; }

    int GetWidth() const override { return _size.x; }
    int GetHeight() const override { return _size.y; }
    /// Upright when taller than wide, else turned left.
    ScreenOrientation GetOrientation() const override;
    /// The simulated area clipped to the display, or the whole display.
    Rect GetSafeArea() const override;

private:
    glm::ivec2 _size;
    std::optional<Rect> _safeArea;
};

/// Parses "X,Y,W,H" in pixels; false and `error` for anything else.
bool ParseSafeArea(std::string_view text, Rect& area, std::string& error);

/// The anchors that fit a panel to `safeArea` on a display of `displaySize`; an axis that does
/// not conform spans the whole display.
void ComputeSafeAreaAnchors(Rect safeArea, glm::ivec2 displaySize, bool conformX, bool conformY,
                            glm::vec2& anchorMin, glm::vec2& anchorMax);

} // namespace platform::ui
