#pragma once
// This frame's pointer and key state. Sources (SDL events, a script, the automatic player) feed
// raw press / move / release / key events between frames; the game only reads the per-frame
// edges, so a press and a release that arrive within one frame are both seen.

#include "platform/input/Key.h"

#include <glm/vec2.hpp>

#include <bitset>

namespace platform::input {

/// The primary pointer (mouse button 0 or the first finger) during one frame.
struct PointerState {
    bool WentDown = false; ///< pressed during this frame
    bool IsDown = false;   ///< held at the end of this frame's events
    bool WentUp = false;   ///< released during this frame
    /// Display pixels, origin at the bottom-left corner of the display.
    glm::vec2 Position{0.0f, 0.0f};
};

class InputState {
public:
    /// Starts a new frame: clears the edges, keeps what is held and where the pointer is.
    void BeginFrame();

    void PressPointer(glm::vec2 position);
    void MovePointer(glm::vec2 position);
    void ReleasePointer(glm::vec2 position);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    /// Drops everything held (focus lost): a held pointer goes up this frame.
    void ReleaseAll();
    /// The window lost the focus (or was minimised): everything held is dropped.
    void LoseFocus();
    /// The system is about to put the application in the background (a phone's home key, a call).
    void EnterBackground();

    const PointerState& GetPointer() const { return _pointer; }
    /// The primary button went down during this frame.
    bool GetPointerDown() const { return _pointer.WentDown; }
    bool GetPointer0() const { return _pointer.IsDown; }
    bool GetPointerUp() const { return _pointer.WentUp; }
    glm::vec2 GetPointerPosition() const { return _pointer.Position; }

    /// The key went down during this frame (a press edge, not a held key).
    bool GetKeyDown(Key key) const { return _keysDown.test(Index(key)); }
    bool IsKeyHeld(Key key) const { return _keysHeld.test(Index(key)); }
    /// The window lost the focus during this frame.
    bool GetFocusLost() const { return _focusLost; }
    /// The application is going to the background during this frame.
    bool GetEnteringBackground() const { return _enteringBackground; }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    PointerState _pointer;
    std::bitset<static_cast<std::size_t>(Key::Count)> _keysDown;
    std::bitset<static_cast<std::size_t>(Key::Count)> _keysHeld;
    bool _focusLost = false;
    bool _enteringBackground = false;
};

} // namespace platform::input
