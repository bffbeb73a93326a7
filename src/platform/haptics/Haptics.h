#pragma once

#include "platform/haptics/IHapticsBackEnd.h"

#include <memory>

namespace platform::haptics {

/// The haptics service. Callers check the vibration setting first; this plays what it is asked.
class Haptics {
public:
    /// The process-wide service; silent until the application sets a back end.
    static Haptics& Get();

    Haptics();
    explicit Haptics(std::unique_ptr<IHapticsBackEnd> backEnd) : _backEnd(std::move(backEnd)) {}

    /// Replaces the back end (null: silent) and returns the previous one.
    std::unique_ptr<IHapticsBackEnd> SetBackEnd(std::unique_ptr<IHapticsBackEnd> backEnd);
    IHapticsBackEnd* GetBackEnd() const { return _backEnd.get(); }

    /// Plays the pattern of `kind` and writes {"event":"haptic","kind":...} to the trace.
    void Play(HapticKind kind);
    /// The device's plain vibration.
    void Vibrate() { Play(HapticKind::Vibrate); }
    /// Once per frame, so that patterns play on.
    void Update();

private:
    std::unique_ptr<IHapticsBackEnd> _backEnd;
};

} // namespace platform::haptics
