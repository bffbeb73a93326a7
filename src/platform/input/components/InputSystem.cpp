#include "platform/input/components/InputSystem.h"

#include "platform/app/Engine.h"
#include "platform/input/SdlInputSource.h"

namespace platform::input::components {

void InputSystem::BeginFrame() {
    _state.BeginFrame();
    if (!_source) return;
    // The clock has not advanced yet: this frame's index is one past the last one's.
    const time::Clock& clock = _engine->GetClock();
    _source->Poll(_state, {clock.GetFrameCount() + 1, clock.GetTimeAsDouble()});
    if (auto* sdl = dynamic_cast<SdlInputSource*>(_source.get()); sdl && sdl->IsQuitRequested()) _quit = true;
}

} // namespace platform::input::components
