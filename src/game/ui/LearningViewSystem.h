#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/AUIEntity.h"

namespace game {

/// A swipe hint on a screen: a hand and a short text. It registers the hand with the world when
/// its screen is set up; LearningSystem then sways the hand for as long as the world runs.
class LearningViewSystem final : public ui::AUIEntity {
public:
    void Init(ecs::World& world, ecs::Entity screen) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::scene::Transform> _transform;
    platform::scene::Ref<platform::scene::GameObject> _hand;
    platform::scene::Ref<platform::scene::GameObject> _text;
};

} // namespace game
