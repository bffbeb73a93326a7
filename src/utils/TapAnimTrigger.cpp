#include "utils/TapAnimTrigger.h"

#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace utils {

void TapAnimTrigger::Awake() {
    if (_animator.IsAlive()) return;
    _animator = platform::scene::Ref<platform::anim::Animator>(
        GetGameObject().TryGetComponentInChildren<platform::anim::Animator>());
    // The object is named so a designer can tell which of many buttons lacks its animator.
    platform::log::Log::Warning("TapAnimTrigger on \"{}\": Animator not set", GetGameObject().GetName());
}

void TapAnimTrigger::OnPointerDown(const platform::scene::PointerEventData&) {
    if (platform::anim::Animator* animator = _animator.TryGet()) animator->SetTrigger(_triggerKey);
}

void TapAnimTrigger::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_triggerKey", _triggerKey);
    v.Field("_animator", _animator);
}

} // namespace utils
