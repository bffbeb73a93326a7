#pragma once
// The engine's input subsystem: at the start of every frame it clears the edges and lets its
// source (SDL events in a window, an input script, or nothing) fill this frame's pointer and key
// state, which game code reads through GetState(). One source at a time, so a scripted run
// never mixes in stray desktop events.

#include "platform/app/ISubsystem.h"
#include "platform/input/IInputSource.h"
#include "platform/input/InputState.h"

#include <memory>

namespace platform::app {
class Engine;
}

namespace platform::input::components {

class InputSystem final : public app::ISubsystem {
public:
    explicit InputSystem(app::Engine& engine) : _engine(&engine) {}

    /// Replaces the source (null: no input at all). The system owns it.
    void SetSource(std::unique_ptr<IInputSource> source) { _source = std::move(source); }
    IInputSource* TryGetSource() const { return _source.get(); }

    /// This frame's pointer and keys.
    const InputState& GetState() const { return _state; }
    /// For sources outside the frame (the automatic player) and tests.
    InputState& GetMutableState() { return _state; }

    /// Set by the window source when the user closes the window.
    void RequestQuit() { _quit = true; }

    void BeginFrame() override;
    bool IsQuitRequested() const override { return _quit; }

private:
    app::Engine* _engine;
    std::unique_ptr<IInputSource> _source;
    InputState _state;
    bool _quit = false;
};

} // namespace platform::input::components
