/*
 * Runs an on/off button: waking fetches the settings object from the app container and shows the
 * current state, and a press flips the flag, saves it and shows the result. The state shown is
 * read from the static VibroEnabled, so the views can be set even when no settings object was
 * found.
 */
#include "vibration/VibroSwitchButton.h"

#include "core/AppContainer.h"
#include "core/InjectorException.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "vibration/VibroSettings.h"

namespace vibration {

void VibroSwitchButton::Awake() {
    try {
        core::AppContainer* app = core::AppContainer::Instance();
        // Thrown to share the handler below, so a missing container ends like a lookup that
        // throws: one log line and a null pointer, with Awake still running to its end.
        if (!app) throw core::InjectorException(typeid(VibroSettings));
        _playerSettings = app->Component<VibroSettings>();
    } catch (const std::exception& e) {
        platform::log::Log::Error("VibroSwitchButton on \"{}\": {}", GetGameObject().GetName(), e.what());
        _playerSettings = nullptr;
    }
    UpdateView();
}

void VibroSwitchButton::UpdateView() {
    const bool on = VibroSettings::VibroEnabled;
    if (platform::scene::Transform* active = _activeView.TryGet()) active->GetGameObject().SetActive(on);
    if (platform::scene::Transform* inactive = _inActiveView.TryGet())
        inactive->GetGameObject().SetActive(!on);
}

void VibroSwitchButton::OnPointerDown(const platform::scene::PointerEventData&) {
    // Null after a failed Awake; the button then ignores presses and gives no pulse.
    if (!_playerSettings) return;
    _playerSettings->SetVibro(!VibroSettings::VibroEnabled);
    _playerSettings->Save();
    UpdateView();

    platform::scene::Transform& self = GetTransform();
    if (auto* tweens = GetEngine().TryGetSubsystem<platform::tween::TweenSystem>()) {
        // Rapid taps restart the pulse instead of stacking or finishing the one running.
        tweens->KillTweensOf(self, false);
        // The start scale is set outright, so a pulse cut off at 1.05 begins again from 1.1 and
        // repeated taps do not make the button grow.
        self.SetLocalScale({1.1f, 1.1f, 1.1f});
        tweens->DoScale(self, {1.0f, 1.0f, 1.0f}, 0.2f);
    }
}

void VibroSwitchButton::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_activeView", _activeView);
    v.Field("_inActiveView", _inActiveView);
}

} // namespace vibration
