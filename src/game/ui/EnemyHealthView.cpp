/*
 * Hands the three health bar renderers to the enemy's entity through HealthBarViewRef. OnSpawn
 * leaves out the base class's version, because the enemy's own template does the linking.
 */
#include "game/ui/EnemyHealthView.h"

#include "game/components/EnemyViewRefs.h"

namespace game {

void EnemyHealthView::Fields(platform::scene::FieldVisitor& v) {
    views::ViewElement::Fields(v);
    v.Field("HealthBar", HealthBar);
    v.Field("EmptyHealthBar", EmptyHealthBar);
    v.Field("HealthBarOutline", HealthBarOutline);
}

void EnemyHealthView::OnSpawn(ecs::Entity entity, ecs::World& world) {
    HealthBarViewRef& ref = world.Get<HealthBarViewRef>(entity);
    ref.View = HealthBar;
    ref.Empty = EmptyHealthBar;
    ref.Outline = HealthBarOutline;
}

} // namespace game
