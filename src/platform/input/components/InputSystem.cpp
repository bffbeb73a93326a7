#include "platform/input/components/InputSystem.h"

#include "platform/app/Engine.h"
#include "platform/input/SdlInputSource.h"

namespace platform::input::components {

void InputSystem::BeginFrame() {
    _state.BeginFrame();
    if (!_source) return;
    // The clock has not advanced yet: this frame's index is one past the last one's.
    const time::Clock& clock = _engine->GetClock();
    // Unscaled time: a script keeps running while the game is paused (time scale 0).
    _source->Poll(_state, {clock.GetFrameCount() + 1, clock.GetUnscaledTimeAsDouble()});
    if (auto* sdl = dynamic_cast<SdlInputSource*>(_source.get()); sdl && sdl->IsQuitRequested()) _quit = true;
}

} // namespace platform::input::components
