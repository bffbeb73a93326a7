/*
 * Links a shop row to the world: Init adds a view entity through which ShopSystem finds the row,
 * and a click becomes a PurchaseRequest without touching coins or levels here.
 */
#include "progression/UpgradeButton.h"

#include "progression/ProgressionComponents.h"

namespace progression {

void UpgradeButton::Init(ecs::World& world, ecs::Entity screen) {
    WordEventButton::Init(world, screen);
    world.Get<UpgradeButtonView>(world.CreateEntity()).View = platform::scene::Ref<UpgradeButton>(this);
}

void UpgradeButton::Do() {
    ecs::World* world = TryGetWorld();
    if (!world) return;
    // Each click gets its own entity, so two clicks before ShopSystem runs ask for two levels.
    world->Set(world->CreateEntity(), PurchaseRequest{Upgrade});
}

void UpgradeButton::Fields(platform::scene::FieldVisitor& v) {
    WordEventButton::Fields(v);
    v.Field("Upgrade", Upgrade, {0, 100});
    v.Field("Title", Title);
    v.Field("Level", Level);
    v.Field("Value", Value);
    v.Field("Price", Price);
    v.Field("Face", Face);
    v.Field("Ready", Ready);
    v.Field("Greyed", Greyed);
}

} // namespace progression
