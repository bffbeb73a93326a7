#include "sound/SoundSwitchButton.h"

#include "core/AppContainer.h"
#include "core/InjectorException.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "sound/SoundSettings.h"

namespace sound {

void SoundSwitchButton::Awake() {
    try {
        core::AppContainer* app = core::AppContainer::Instance();
        if (!app) throw core::InjectorException(typeid(SoundSettings));
        _playerSettings = app->Component<SoundSettings>();
    } catch (const std::exception& e) {
        platform::log::Log::Error("SoundSwitchButton on \"{}\": {}", GetGameObject().GetName(), e.what());
        _playerSettings = nullptr;
    }
    UpdateView();
}

void SoundSwitchButton::UpdateView() {
    const bool on = SoundSettings::IsSoundEnabled();
    if (platform::scene::Transform* active = _activeView.TryGet()) active->GetGameObject().SetActive(on);
    if (platform::scene::Transform* inactive = _inActiveView.TryGet())
        inactive->GetGameObject().SetActive(!on);
}

void SoundSwitchButton::OnPointerDown(const platform::scene::PointerEventData&) {
    if (!_playerSettings) return;
    _playerSettings->SetSound(!SoundSettings::IsSoundEnabled());
    UpdateView();
    platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Button); // silent when just turned off

    platform::scene::Transform& self = GetTransform();
    if (auto* tweens = GetEngine().TryGetSubsystem<platform::tween::TweenSystem>()) {
        // Rapid taps restart the pulse instead of stacking or finishing the one running.
        tweens->KillTweensOf(self, false);
        self.SetLocalScale({1.1f, 1.1f, 1.1f});
        tweens->DoScale(self, {1.0f, 1.0f, 1.0f}, 0.2f);
    }
}

void SoundSwitchButton::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_activeView", _activeView);
    v.Field("_inActiveView", _inActiveView);
}

} // namespace sound
