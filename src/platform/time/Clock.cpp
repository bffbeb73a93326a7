#include "platform/time/Clock.h"

#include "platform/text/Chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::time {

double DurationSeconds(float seconds) {
    if (!std::isfinite(seconds)) return static_cast<double>(seconds);
    // The shortest text that reads back as the same float is what was written in the file.
    char text[32];
    const auto written = platform::text::ToChars(text, text + sizeof text, seconds);
    double value = static_cast<double>(seconds);
    if (written.ec == std::errc{}) platform::text::FromChars(text, written.ptr, value);
    return value;
}

Clock::Clock(const ClockSettings& settings) : _settings(settings) {}

void Clock::BeginFrame(double unscaledDelta) {
    const double dt = std::clamp(unscaledDelta, 0.0, _settings.MaximumDeltaTime);
    ++_frame;
    _unscaledDeltaTime = dt;
    _unscaledTime += dt;
    _paused = _pauseRequested;
    if (_paused) {
        _deltaTime = 0.0;
        _fixedTime = _time;
        return;
    }
    ++_gameFrame;
    _deltaTime = dt * _timeScale;
    // Fixed steps cover the time up to the start of this frame's update, so they start from the
    // previous frame's time and catch up to the new one.
    _fixedTime = _time;
    _time += _deltaTime;
    _accumulator += _deltaTime;
}

bool Clock::TakeFixedStep() {
    if (_paused) return false; // steps still owed wait for the resume
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    if (_accumulator + ClockTolerance < _settings.FixedDeltaTime) {
        _fixedTime = _time;
        return false;
    }
    _accumulator -= _settings.FixedDeltaTime;
    _fixedTime += _settings.FixedDeltaTime;
    return true;
}

} // namespace platform::time
