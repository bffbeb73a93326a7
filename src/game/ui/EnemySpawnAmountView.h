#pragma once

#include "platform/ui/components/UiComponents.h"
#include "views/ViewElement.h"

namespace game {

/// The on-screen counter of default enemies still to come: decorates the wave entity with
/// EnemySpawnAmountViewRef. View-only: it links nothing itself.
class EnemySpawnAmountView final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::ui::components::Text> EnemyAmount;
};

} // namespace game
