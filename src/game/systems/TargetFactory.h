#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

/// Builds the dotted target line on the floor: dots from the launcher's line to the hit point, then,
/// for a plain or an obstacle line, two dots showing the bounce. Each call makes a new root object
/// named "targetContainer" in the active scene; the caller owns it.
class TargetFactory {
public:
    static platform::scene::GameObject& CreateTarget(platform::scene::SceneManager& scenes,
                                                     const std::string& sprite, const glm::vec3& end,
                                                     const glm::vec3& start);
    /// Ends at a "Tris" object: no bounce dots.
    static platform::scene::GameObject& CreateTrisTarget(platform::scene::SceneManager& scenes,
                                                         const std::string& sprite, const glm::vec3& end,
                                                         const glm::vec3& start);
    /// Ends at an "Obstacle" object: the bounce goes back toward the player.
    static platform::scene::GameObject& CreateObstacleTarget(platform::scene::SceneManager& scenes,
                                                             const std::string& sprite, const glm::vec3& end,
                                                             const glm::vec3& start);

private:
    enum class Bounce { None, Plain, Obstacle };
    static platform::scene::GameObject& Build(platform::scene::SceneManager& scenes,
                                              const std::string& sprite, const glm::vec3& end,
                                              const glm::vec3& start, Bounce bounce);
};

} // namespace game
