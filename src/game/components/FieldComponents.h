#pragma once
// The field's objects that react to balls: walls, multipliers (moving gates and fixed pads),
// triangles and the three kinds of obstacle.

#include "platform/physics/components/Rigidbody.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

/// A wall that balls bounce off and count ricochets on.
struct Wall {};

/// Marker of a triangle object; read by no system (the target line uses the scene tag "Tris").
struct Tris {};

/// A moving gate: travel width, seconds per leg, its transform and its world position at spawn.
struct Gate {
    float Distance;
    float Speed;
    platform::scene::Ref<platform::scene::Transform> Transform;
    glm::vec3 position;
};

/// On gates and pads: the number shown on the multiplier.
struct Multiply {
    int MultiplyAmount;
};

/// An absorbing obstacle: it removes every ball that touches it.
struct Obstacle {};

/// A breakable obstacle: its loose pieces, every transform of it (itself first) and its break
/// effect, all gathered once at spawn.
struct DesctructibleObstacle {
    std::vector<platform::scene::Ref<platform::physics::Rigidbody>> RigidBodyList;
    std::vector<platform::scene::Ref<platform::scene::Transform>> Transforms;
    platform::scene::Ref<platform::render::components::ParticleSystem> ParticleSystem;
};

/// The breakable obstacle lets the breaking ball fly on.
struct DestructibleNonDestroyObstacles {};

} // namespace game
