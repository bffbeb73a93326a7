#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace game {

/// Builds the dotted target line on the floor: dots from the launcher's line to the hit point, then,
/// for a plain or an obstacle line, two dots showing the bounce. The line is one root object named
/// "targetContainer" in the active scene, its dots ("target") its children in order.
///
/// The line is rebuilt whenever the aim moves, many times a second, so the factory keeps its
/// objects: every call lays out the same container again, reusing the dots it made before and
/// deactivating (at the end of the children) those the shorter line does not need. Objects are made
/// only while a line is longer than every earlier one, or after the scene holding them went away.
class TargetFactory {
public:
    TargetFactory() = default;
    TargetFactory(const TargetFactory&) = delete;
    TargetFactory& operator=(const TargetFactory&) = delete;

    platform::scene::GameObject& CreateTarget(platform::scene::SceneManager& scenes,
                                              const std::string& sprite, const glm::vec3& end,
                                              const glm::vec3& start);
    /// Ends at a "Tris" object: no bounce dots.
    platform::scene::GameObject& CreateTrisTarget(platform::scene::SceneManager& scenes,
                                                  const std::string& sprite, const glm::vec3& end,
                                                  const glm::vec3& start);
    /// Ends at an "Obstacle" object: the bounce goes back toward the player.
    platform::scene::GameObject& CreateObstacleTarget(platform::scene::SceneManager& scenes,
                                                      const std::string& sprite, const glm::vec3& end,
                                                      const glm::vec3& start);
    /// Takes the line off the screen; its objects wait, inactive, for the next one.
    void Hide();
    /// Destroys the objects kept for a hidden line (a line on the screen stays); the next line makes
    /// them again.
    void ReleaseHidden();
    /// The line on the screen, or nullptr while none is shown.
    platform::scene::GameObject* TryGetLine() const;
    /// The dots of the line shown last: the first children of the container.
    std::size_t GetDotCount() const { return _used; }

private:
    enum class Bounce { None, Plain, Obstacle };
    platform::scene::GameObject& Build(platform::scene::SceneManager& scenes, const std::string& sprite,
                                       const glm::vec3& end, const glm::vec3& start, Bounce bounce);
    /// The container, made anew (with no dots) when the old one is gone with its scene.
    platform::scene::GameObject& GetContainer(platform::scene::SceneManager& scenes);
    void PlaceDot(const std::string& sprite, const glm::vec3& position);

    platform::scene::Ref<platform::scene::GameObject> _container;
    /// Every dot made for the container, those of the current line first.
    std::vector<platform::scene::Ref<platform::scene::GameObject>> _dots;
    std::size_t _used = 0;
};

} // namespace game
