#pragma once
// A ball's entity and the records around it: its body and transform, its ricochets, its gate
// effect, the pool it belongs to, the launcher's reload and the copies made at gates.

#include "platform/physics/components/Rigidbody.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class BulletPool;

/// A gate copy's remaining seconds before its speed is limited; it cannot multiply meanwhile.
struct AfterMultiplyTime {
    float Time;
};

/// On every ball entity: the ball's rigid body.
struct Bullet {
    platform::scene::Ref<platform::physics::Rigidbody> RB;
};

/// The ball has had its launch push.
struct BulletAfterForce {};

/// Used by no system.
struct BulletAmount {
    int Amount;
};

/// A copy of the ball settings on a level entity; read by no system.
struct BulletPrefab {
    platform::scene::AssetRef<platform::scene::Prefab> Prefab;
    float Speed;
    float Force;
};

/// On every ball entity: its transform and the spawn points of its gate copies (entry 0 is the
/// root of the points and is never used for a copy).
struct BulletTag {
    float Time;
    platform::scene::Ref<platform::scene::Transform> Transform;
    std::vector<platform::scene::Ref<platform::scene::Transform>> MultiplyPoints;
};

/// Set at the wall bounce that removes a ball; read by no system.
struct BulletTime {
    float Time;
};

/// The effect a ball plays when it passes a multiplier.
struct BulletVFX {
    platform::scene::Ref<platform::render::components::ParticleSystem> Multiply;
};

/// Request: return this ball to the pool.
struct DestroyBullet {};

/// On a new gate copy, for the frame of its creation: the local position of its multiply point;
/// one-frame, deleted at the end of the frame.
struct MultiplyBullet {
    glm::vec3 Position;
};

/// On the ball pool entity. Not owned: the pool belongs to the system that built it.
struct PoolBullet {
    game::BulletPool* BulletPool;
};

/// On an entity of its own while the launcher reloads: seconds left.
struct Recharge {
    float Time;
};

/// Wall contacts of a ball so far.
struct Ricochet {
    int Count;
};

} // namespace game
