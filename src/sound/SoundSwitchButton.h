#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace sound {

class SoundSettings;

/// The sound toggle: a tap flips and saves the setting, shows the view of the new state, gives the
/// button a short scale pulse and, when sound has just come on, a click to prove it.
class SoundSwitchButton final : public platform::scene::Component {
public:
    /// Takes the settings from the application container; without them it reports the
    /// container's error once and every tap does nothing.
    void Awake() override;
    void OnPointerDown(const platform::scene::PointerEventData& eventData) override;
    bool HandlesPointerEvents() const override { return true; }
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Shows `_activeView` while sound is on and `_inActiveView` while it is off.
    void UpdateView();

    platform::scene::Ref<platform::scene::Transform> _activeView;
    platform::scene::Ref<platform::scene::Transform> _inActiveView;
    SoundSettings* _playerSettings = nullptr;
};

} // namespace sound
