/*
 * Connects a button to a persisted setting: waking looks the setting up and shows the current
 * state, and a tap inverts, saves, redraws and then calls the subclass hook. Both the view and the
 * flip read the process-wide switch rather than the setting's own flag, so a change made directly
 * to the switch counts at the next tap.
 */
#include "toggle/ToggleButton.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace toggle {

void ToggleButton::Awake() {
    try {
        _setting = &_find(core::AppContainer::Instance());
    } catch (const std::exception& e) {
        platform::log::Log::Error("{} on \"{}\": {}", _name, GetGameObject().GetName(), e.what());
        _setting = nullptr;
    }
    // Runs even when the lookup failed, so the view still matches the switch.
    UpdateView();
}

void ToggleButton::UpdateView() {
    const bool on = _switch.Get();
    if (platform::scene::Transform* active = _activeView.TryGet()) active->GetGameObject().SetActive(on);
    if (platform::scene::Transform* inactive = _inActiveView.TryGet())
        inactive->GetGameObject().SetActive(!on);
}

void ToggleButton::OnPointerDown(const platform::scene::PointerEventData&) {
    if (!_setting) return;
    _setting->Set(!_switch.Get());
    UpdateView();
    // Called after the switch has changed, so a sound played by the hook obeys the new value.
    Switched();

    platform::scene::Transform& self = GetTransform();
    if (auto* tweens = GetEngine().TryGetSubsystem<platform::tween::TweenSystem>()) {
        // Rapid taps restart the pulse instead of stacking or finishing the one running.
        tweens->KillTweensOf(self, false);
        // Starting from a fixed 1.1, not from the current scale, keeps repeated taps from growing
        // the button.
        self.SetLocalScale({1.1f, 1.1f, 1.1f});
        tweens->DoScale(self, {1.0f, 1.0f, 1.0f}, 0.2f);
    }
}

void ToggleButton::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_activeView", _activeView);
    v.Field("_inActiveView", _inActiveView);
}

} // namespace toggle
