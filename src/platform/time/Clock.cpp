#include "platform/time/Clock.h"

#include <algorithm>

namespace platform::time {

Clock::Clock(const ClockSettings& settings) : _settings(settings) {}

void Clock::BeginFrame(double unscaledDelta) {
    const double dt = std::clamp(unscaledDelta, 0.0, _settings.MaximumDeltaTime);
    ++_frame;
    _unscaledDeltaTime = dt;
    _unscaledTime += dt;
    _deltaTime = dt * _timeScale;
    // Fixed steps cover the time up to the start of this frame's update, so they start from the
    // previous frame's time and catch up to the new one.
    _fixedTime = _time;
    _time += _deltaTime;
    _accumulator += _deltaTime;
}

bool Clock::TakeFixedStep() {
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    if (_accumulator + 1e-9 < _settings.FixedDeltaTime) {
        _fixedTime = _time;
        return false;
    }
    _accumulator -= _settings.FixedDeltaTime;
    _fixedTime += _settings.FixedDeltaTime;
    return true;
}

} // namespace platform::time
