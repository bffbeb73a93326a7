#pragma once

#include "platform/ui/components/UiComponents.h"
#include "views/ViewElement.h"

namespace game {

/// On the wave entity beside EnemySpawnAmountViewRef: the label of the enemies still to defeat.
struct EnemiesLeftViewRef {
    platform::scene::Ref<platform::ui::components::Text> EnemiesLeftRef;
};

/// The on-screen enemy counter: decorates the wave entity with EnemySpawnAmountViewRef (default
/// enemies still to come) and, when its label is set, EnemiesLeftViewRef (enemies still to
/// defeat). View-only: it links nothing itself.
class EnemySpawnAmountView final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::ui::components::Text> EnemyAmount;
    /// Optional: a counter without it shows only the enemies still to come.
    platform::scene::Ref<platform::ui::components::Text> EnemiesLeft;
};

} // namespace game
