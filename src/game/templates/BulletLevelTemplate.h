#pragma once

#include "game/config/ConfigBullet.h"
#include "platform/scene/AssetRef.h"
#include "views/ViewElement.h"

namespace game {

/// Copies three ball settings onto a level entity, for tools that inspect a level.
class BulletLevelTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::AssetRef<ConfigBullet> _configBullet;
};

} // namespace game
