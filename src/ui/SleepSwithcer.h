#pragma once

#include "ui/ATimedSwitcher.h"

namespace ui {

/// Waits before handing on, holding the lock; in real time by default, so a paused game still
/// finishes its screen transitions.
class SleepSwithcer final : public ATimedSwitcher {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

    float _sleepTime = 0.5f; ///< seconds
    bool _unscaledTime = true;

protected:
    platform::time::Routine Step(bool showing) override;
};

} // namespace ui
