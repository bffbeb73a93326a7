#pragma once

#include "game/components/BulletComponents.h"
#include "game/config/ConfigBullet.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <vector>

namespace game {

/// Returns balls marked `DestroyBullet` to the pool, leaving the removal effect where they were.
/// Runs in every game state. The effects are made up front, one per ball, and reused oldest first,
/// so removing balls creates no objects during play.
class BulletDestroySystem final : public ecs::IInitSystem, public ecs::IRunSystem {
public:
    static constexpr int EffectCount = 35;
    static constexpr const char* EffectRootName = "RootDeadVFX";

    void Inject(ecs::Injector& in) override {
        in.Filter(bullet).Filter(_pool).Service(_bullet).World(_world).Service(_scenes);
    }
    void Init() override;
    void Run() override;

private:
    void PlayEffect(const glm::vec3& position);

    ecs::Filter<ecs::Inc<DestroyBullet, Bullet, Ricochet, BulletVFX>> bullet;
    ecs::Filter<ecs::Inc<PoolBullet>> _pool;
    const ConfigBullet* _bullet = nullptr;
    ecs::World* _world = nullptr;
    platform::scene::SceneManager* _scenes = nullptr;
    std::vector<platform::scene::Ref<platform::scene::GameObject>> _effects;
    std::size_t _nextEffect = 0;
};

} // namespace game
