#pragma once

#include "platform/input/InputState.h"

#include <cstdint>

namespace platform::input {

/// Where this frame's clock stands when input is polled (before time advances).
struct InputClock {
    std::int64_t Frame = 0; ///< 0 for the first frame
    double Time = 0.0;      ///< unscaled seconds at the start of this frame
};

/// Feeds raw pointer and key events into the frame's state. The application calls
/// `InputState::BeginFrame()` and then `Poll` once per frame, before anything reads input.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Poll(InputState& state, const InputClock& clock) = 0;
};

} // namespace platform::input
