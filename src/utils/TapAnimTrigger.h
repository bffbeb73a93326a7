#pragma once

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

#include <string>

namespace utils {

/// Sets an animation trigger when a pointer goes down on its object. Without an animator set in
/// the file it takes the first one on its object or below it (and warns).
class TapAnimTrigger final : public platform::scene::Component {
public:
    void Awake() override;
    void OnPointerDown(const platform::scene::PointerEventData& eventData) override;
    bool HandlesPointerEvents() const override { return true; }
    void Fields(platform::scene::FieldVisitor& v) override;

    std::string _triggerKey;
    platform::scene::Ref<platform::anim::Animator> _animator;
};

} // namespace utils
