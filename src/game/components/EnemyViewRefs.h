#pragma once
// What the enemy displays put on their entities: the floating health bar of a fat enemy and the
// on-screen counter of default enemies still to come.

#include "platform/render/components/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/ui/components/UiComponents.h"

namespace game {

/// A fat enemy's health bar: the filled part, its background and its outline. The bar floats in
/// the world over the enemy, so its parts are flat meshes; the filled part shows HP / MaxHP by
/// its width, anchored at the bar's left end.
struct HealthBarViewRef {
    platform::scene::Ref<platform::render::components::MeshRenderer> View;
    platform::scene::Ref<platform::render::components::MeshRenderer> Empty;
    platform::scene::Ref<platform::render::components::MeshRenderer> Outline;
};

/// The counter of default enemies still to appear.
struct EnemySpawnAmountViewRef {
    platform::scene::Ref<platform::ui::components::Text> EnemyAmountRef;
};

} // namespace game
