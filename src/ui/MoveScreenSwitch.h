#pragma once

#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "ui/AScreenSwitcher.h"

namespace ui {

/// Slides a panel in game time: showing moves it from the hide point to the show point, hiding
/// the other way, always starting from the far point. Holds the lock while it slides; a stopped
/// slide leaves the panel where it was.
class MoveScreenSwitch final : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override;
    void Hide(int current) override;
    void StopChain() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    bool IsRunning() const { return _enumerator != 0; }

    platform::scene::Ref<platform::scene::Transform> _hidepoint;
    platform::scene::Ref<platform::scene::Transform> _showPoint;
    platform::scene::Ref<platform::scene::Transform> _screenTransform;
    float _transitionTime = 1.0f; ///< seconds of game time

private:
    platform::time::Routine Move(bool showing);
    void Run(bool showing, int current);

    int _current = 0;
    platform::time::RoutineId _enumerator = 0;
};

} // namespace ui
