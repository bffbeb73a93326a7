/*
 * Registers the swipe hint on a new entity of its own, not on the screen's. Center takes the
 * hand's position at set-up, and is left as it was created when no hand is set.
 */
#include "game/ui/LearningViewSystem.h"

#include "game/components/FlowComponents.h"
#include "platform/scene/FieldVisitor.h"

namespace game {

void LearningViewSystem::Init(ecs::World& world, ecs::Entity) {
    auto& hint = world.Get<LearningViewRef>(world.CreateEntity());
    hint.Transform = _transform;
    if (auto* hand = _transform.TryGet()) hint.Center = hand->GetPosition();
    hint.HandVisible = _hand;
    hint.TextVisible = _text;
}

void LearningViewSystem::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_transform", _transform);
    v.Field("_hand", _hand);
    v.Field("_text", _text);
}

} // namespace game
