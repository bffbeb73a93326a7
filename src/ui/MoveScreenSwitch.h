#pragma once

#include "platform/scene/Transform.h"
#include "ui/ATimedSwitcher.h"

namespace ui {

/// Slides a panel in game time: showing moves it from the hide point to the show point, hiding
/// the other way, always starting from the far point. Holds the lock while it slides; a stopped
/// slide leaves the panel where it was.
class MoveScreenSwitch final : public ATimedSwitcher {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::scene::Transform> _hidepoint;
    platform::scene::Ref<platform::scene::Transform> _showPoint;
    platform::scene::Ref<platform::scene::Transform> _screenTransform;
    float _transitionTime = 1.0f; ///< seconds of game time

protected:
    platform::time::Routine Step(bool showing) override;
};

} // namespace ui
