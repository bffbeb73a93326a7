/*
 * Folds raw events into one frame's held state and edges. BeginFrame clears the edges and later
 * calls set them, so a press and a release within one frame leave WentDown and WentUp both set
 * while IsDown is false.
 */
#include "platform/input/InputState.h"

namespace platform::input {

void InputState::BeginFrame() {
    _pointer.WentDown = false;
    _pointer.WentUp = false;
    _keysDown.reset();
    _focusLost = false;
    _enteringBackground = false;
}

void InputState::PressPointer(glm::vec2 position) {
    _pointer.Position = position;
    if (_pointer.IsDown) return; // a second press without a release is the same hold
    _pointer.IsDown = true;
    _pointer.WentDown = true;
}

void InputState::MovePointer(glm::vec2 position) {
    _pointer.Position = position;
}

void InputState::ReleasePointer(glm::vec2 position) {
    _pointer.Position = position;
    if (!_pointer.IsDown) return;
    _pointer.IsDown = false;
    _pointer.WentUp = true;
}

void InputState::PressKey(Key key) {
    if (key == Key::None || key == Key::Count) return;
    // The edge is set only if the key was up, so pressing a held key again gives no second one.
    if (!_keysHeld.test(Index(key))) _keysDown.set(Index(key));
    _keysHeld.set(Index(key));
}

void InputState::ReleaseKey(Key key) {
    if (key == Key::None || key == Key::Count) return;
    _keysHeld.reset(Index(key));
}

void InputState::ReleaseAll() {
    // Goes through the release path so that a held pointer gives WentUp; key edges already set
    // this frame stay.
    ReleasePointer(_pointer.Position);
    _keysHeld.reset();
}

void InputState::LoseFocus() {
    ReleaseAll();
    _focusLost = true;
}

void InputState::EnterBackground() {
    ReleaseAll();
    _enteringBackground = true;
}

} // namespace platform::input
