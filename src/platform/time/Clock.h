#pragma once
// The engine's clock: one instance per engine, advanced once per rendered frame by the loop.
// Scaled time drives gameplay (and stops at time scale 0); unscaled time is the frame time as
// measured (or the fixed 1/60 s of a headless run), so "real seconds" stay repeatable in tests.
// A pause is more than time scale 0: a paused frame is not a game frame at all (no scaled time, no
// fixed step, no game frame counted), so a paused and resumed run plays the same game frames as
// one never paused.

#include <cstdint>

namespace platform::time {

/// The seconds a float duration stands for, as the double it was written as (0.3f gives 0.3, not
/// 0.30000001192...): compared as floats against the double clock, a duration of a whole number of
/// frames would take one frame more.
double DurationSeconds(float seconds);

/// How much a comparison with the clock forgives: far below a frame, far above the rounding of a
/// sum of frame times.
inline constexpr double ClockTolerance = 1e-9;

struct ClockSettings {
    double FixedDeltaTime = 0.02;        ///< seconds per fixed physics step
    double MaximumDeltaTime = 1.0 / 3.0; ///< a longer frame (a stall) is clamped to this
};

class Clock {
public:
    explicit Clock(const ClockSettings& settings = {});

    /// Starts a new frame of `unscaledDelta` seconds (clamped); advances both times and the frame counter.
    void BeginFrame(double unscaledDelta);
    /// True while a fixed step is due; each true result consumes one step from the accumulator.
    bool TakeFixedStep();

    float GetTime() const { return static_cast<float>(_time); }
    double GetTimeAsDouble() const { return _time; }
    float GetDeltaTime() const { return static_cast<float>(_deltaTime); }
    float GetUnscaledTime() const { return static_cast<float>(_unscaledTime); }
    double GetUnscaledTimeAsDouble() const { return _unscaledTime; }
    float GetUnscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
    float GetFixedDeltaTime() const { return static_cast<float>(_settings.FixedDeltaTime); }
    void SetFixedDeltaTime(double seconds) { _settings.FixedDeltaTime = seconds > 0.0 ? seconds : 0.02; }
    /// Scaled time at the start of the current fixed step (equals GetTime() outside fixed steps).
    float GetFixedTime() const { return static_cast<float>(_fixedTime); }
    /// Index of the current frame: 0 during the first frame; -1 before it.
    std::int64_t GetFrameCount() const { return _frame; }
    /// Index of the current game frame (paused frames are not counted): 0 during the first; -1
    /// before it. Equals GetFrameCount() in a run that was never paused.
    std::int64_t GetGameFrameCount() const { return _gameFrame; }

    /// Pauses or resumes game time from the next BeginFrame on, so a frame is wholly game time or
    /// wholly paused whatever moment of the frame asks.
    void SetPaused(bool paused) { _pauseRequested = paused; }
    /// The current frame is paused: scaled time, its delta and the fixed steps stand still.
    bool IsPaused() const { return _paused; }
    /// What SetPaused last asked for (the state of the next frame).
    bool IsPauseRequested() const { return _pauseRequested; }

    float GetTimeScale() const { return static_cast<float>(_timeScale); }
    /// Negative values are taken as 0 (time stands still).
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0 : scale; }

    /// Frame rate the windowed loop paces itself to; <= 0 means as fast as possible. Default 60.
    int GetTargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    /// Vertical sync: 0 off, 1 every vertical blank, 2 every second one. Read by the renderer.
    int GetVSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }

private:
    ClockSettings _settings;
    double _time = 0.0;
    double _deltaTime = 0.0;
    double _unscaledTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _fixedTime = 0.0;
    double _accumulator = 0.0;
    double _timeScale = 1.0;
    std::int64_t _frame = -1;
    std::int64_t _gameFrame = -1;
    bool _paused = false;
    bool _pauseRequested = false;
    int _targetFrameRate = 60;
    int _vSyncCount = 1;
};

} // namespace platform::time
