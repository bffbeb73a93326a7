#pragma once

#include "platform/render/components/MeshRenderer.h"
#include "views/ViewElement.h"

namespace game {

/// The floating health bar of a fat enemy: decorates the enemy's entity with HealthBarViewRef.
/// A view-only element: it links nothing itself, the enemy's template does.
class EnemyHealthView final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// The filled part; its width shows the share of hit points left.
    platform::scene::Ref<platform::render::components::MeshRenderer> HealthBar;
    platform::scene::Ref<platform::render::components::MeshRenderer> EmptyHealthBar;
    platform::scene::Ref<platform::render::components::MeshRenderer> HealthBarOutline;
};

} // namespace game
