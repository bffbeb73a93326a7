/*
 * Puts the counter's labels on the wave entity. EnemiesLeftViewRef is added only when its label is
 * set, so the filter of EnemiesLeftDraw passes over a counter without one.
 */
#include "game/ui/EnemySpawnAmountView.h"

#include "game/components/EnemyViewRefs.h"

namespace game {

void EnemySpawnAmountView::Fields(platform::scene::FieldVisitor& v) {
    views::ViewElement::Fields(v);
    v.Field("EnemyAmount", EnemyAmount, platform::scene::OwnPart);
    v.Field("EnemiesLeft", EnemiesLeft, platform::scene::OwnPart);
}

void EnemySpawnAmountView::OnSpawn(ecs::Entity entity, ecs::World& world) {
    world.Get<EnemySpawnAmountViewRef>(entity).EnemyAmountRef = EnemyAmount;
    if (EnemiesLeft) world.Get<EnemiesLeftViewRef>(entity).EnemiesLeftRef = EnemiesLeft;
}

} // namespace game
