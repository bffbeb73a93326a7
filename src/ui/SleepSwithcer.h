#pragma once

#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "ui/AScreenSwitcher.h"

namespace ui {

/// Waits before handing on, holding the lock; in real time by default, so a paused game still
/// finishes its screen transitions.
class SleepSwithcer final : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override;
    void Hide(int current) override;
    void StopChain() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    bool IsRunning() const { return _enumerator != 0; }

    float _sleepTime = 0.5f; ///< seconds
    bool _unscaledTime = true;

private:
    platform::time::Routine Sleep(bool showing);
    void Run(bool showing, int current);

    int _current = 0;
    platform::time::RoutineId _enumerator = 0;
};

} // namespace ui
