#pragma once
// Enemies, their crowd, the wave schedule and the pending spawns.

#include "platform/anim/Animator.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/nav/components/NavMeshSurface.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class EnemyPool;

/// A dying enemy's colour change has started.
struct ColorTween {};

/// The round's crowd of enemies.
struct Crowd {
    int NumberOfCrowd;
    glm::vec3 CenterOfCrowd;
    std::vector<platform::scene::Ref<platform::scene::Transform>> Transforms;
    std::vector<platform::scene::Ref<platform::physics::Rigidbody>> Rigidbodies;
};

/// An enemy's animation controller.
struct EnemyAnimator {
    platform::scene::Ref<platform::anim::Animator> Animator;
};

/// On the wave entity: default enemies still to appear.
struct EnemyCountSpawn {
    int EnemyCount;
};

/// The enemy has just been placed and has no destination yet.
struct EnemyCreate {};

/// The enemy is dying or is to be returned to its pool.
struct EnemyDestroy {};

/// An enemy's hit and death effects.
struct EnemyParticle {
    platform::scene::Ref<platform::render::components::ParticleSystem> ParticleSystem;
    platform::scene::Ref<platform::render::components::ParticleSystem> Death;
};

/// A spawner's entity while it emits its signals.
struct EnemySpawner {};

/// The level's wave schedule.
struct EnemyWaves {
    int EnemyWaveAmount;
    float EnemyWaveTime;
    platform::scene::AssetRef<platform::scene::Prefab> Prefab;
    float EnemyWaveMaxTime;
    bool PercentEnabled;
    float EnemyWavePercent;
    std::vector<int> EnemyFatWave;
    std::vector<int> EnemyFatAmount;
    glm::vec3 SpawnPosition;
    int CurrenAmount;
    float EnemyTimer;
};

/// Hit points of a fat enemy.
struct HealthPoint {
    float HP;
    float MaxHP;
};

/// The enemy was hit by a ball.
struct Kill {};

/// The level's walkable surface; read by no system.
struct NavBake {
    platform::scene::Ref<platform::nav::NavMeshSurface> Navigation;
};

/// On every enemy: its agent, its transform and the transform that shrinks when it dies.
struct Navigation {
    platform::scene::Ref<platform::nav::NavMeshAgent> Agent;
    platform::scene::Ref<platform::scene::Transform> Transform;
    platform::scene::Ref<platform::scene::Transform> Scale;
};

/// On the enemy pool entity. Not owned: the pool belongs to the system that built it.
struct PoolEnemy {
    game::EnemyPool* EnemyPool;
};

/// A fat enemy's body parts, released when it dies.
struct RagDoll {
    std::vector<platform::scene::Ref<platform::physics::Rigidbody>> PartsOfBodies;
    std::vector<platform::scene::Ref<platform::physics::CapsuleCollider>> Collider;
};

/// An enemy's body renderer.
struct Renderer {
    platform::scene::Ref<platform::render::components::SkinnedMeshRenderer> MeshRenderer;
};

/// One pending default enemy, on an entity of its own.
struct SpawnEnemySignal {
    glm::vec3 SpawnPoint;
    glm::vec3 DestinationPoint;
    float Speed;
};

} // namespace game
