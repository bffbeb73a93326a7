#pragma once

#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "ui/AScreenSwitcher.h"

namespace ui {

/// A switcher whose step takes time: it runs one routine at a time, advanced once per rendered
/// frame, holds the screen's lock while it runs and hands on when it is done, even on an object
/// that the chain has made inactive. Stopping ends the routine where it is and touches nothing else.
class ATimedSwitcher : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override { Run(true, current); }
    void Hide(int current) override { Run(false, current); }
    void StopChain() override;
    bool IsRunning() const { return _enumerator != 0; }
    bool HandsOnAtOnceWhenHiding() const override { return false; }

protected:
    /// The switcher's timed work: it opens with LockChain() and ends with Finish(showing).
    virtual platform::time::Routine Step(bool showing) = 0;
    /// Starts Step (stopping a running one) with the chain position to hand on from.
    void Run(bool showing, int current);
    /// Releases the lock and hands on to the next switcher of the chain being run.
    void Finish(bool showing);

private:
    int _current = 0;
    platform::time::RoutineId _enumerator = 0;
};

} // namespace ui
