#include "game/systems/TargetFactory.h"

#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/Scene.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float DegToRad = 0.017453292f;
constexpr float RadToDeg = 57.29578f;

void AddDot(platform::scene::SceneManager& scenes, platform::scene::Transform& container,
            const std::string& sprite, const glm::vec3& position) {
    platform::scene::GameObject& dot = scenes.GetActiveScene().CreateObject("target");
    dot.GetTransform().SetParent(&container, true);
    dot.GetTransform().SetPosition(position);
    dot.AddComponent<platform::render::components::SpriteRenderer>().Sprite = sprite;
    dot.GetTransform().SetEulerAngles({90.0f, 90.0f, 0.0f});
    dot.GetTransform().SetLocalScale(glm::vec3(0.5f));
}

} // namespace

platform::scene::GameObject& TargetFactory::CreateTarget(platform::scene::SceneManager& scenes,
                                                         const std::string& sprite, const glm::vec3& end,
                                                         const glm::vec3& start) {
    return Build(scenes, sprite, end, start, Bounce::Plain);
}

platform::scene::GameObject& TargetFactory::CreateTrisTarget(platform::scene::SceneManager& scenes,
                                                             const std::string& sprite, const glm::vec3& end,
                                                             const glm::vec3& start) {
    return Build(scenes, sprite, end, start, Bounce::None);
}

platform::scene::GameObject& TargetFactory::CreateObstacleTarget(platform::scene::SceneManager& scenes,
                                                                 const std::string& sprite,
                                                                 const glm::vec3& end,
                                                                 const glm::vec3& start) {
    return Build(scenes, sprite, end, start, Bounce::Obstacle);
}

platform::scene::GameObject& TargetFactory::Build(platform::scene::SceneManager& scenes,
                                                  const std::string& sprite, const glm::vec3& end,
                                                  const glm::vec3& start, Bounce bounce) {
    // Only the start's z counts: the line always starts on the world line x = 0.
    const glm::vec3 v{end.x, end.y, end.z - start.z};
    const float length = glm::length(v);
    const int n = static_cast<int>(length);
    const float cosine = length > 0.0f ? std::clamp(v.x / length, -1.0f, 1.0f) : 1.0f;
    const float a = std::acos(cosine) * RadToDeg;

    platform::scene::GameObject& container = scenes.GetActiveScene().CreateObject("targetContainer");
    platform::scene::Transform& root = container.GetTransform();
    for (int k = 1; k < n; ++k) {
        const float kf = static_cast<float>(k);
        AddDot(scenes, root, sprite,
               {kf * std::cos(a * DegToRad), 0.1f, start.z + 2.0f + kf * std::sin(a * DegToRad)});
    }
    if (bounce != Bounce::None) {
        // A shot to the side bounces back across; one straight ahead comes back toward the player.
        const float m = (a > 100.0f || a < 80.0f) ? 180.0f : 0.0f;
        const float b = bounce == Bounce::Plain ? m - a : -a;
        for (int j = 1; j <= 2; ++j) {
            const float jf = static_cast<float>(j);
            AddDot(scenes, root, sprite,
                   {end.x + jf * std::cos(b * DegToRad), 0.1f, end.z + 2.0f + jf * std::sin(b * DegToRad)});
        }
    }
    root.SetPosition({0.0f, 0.5f, -2.0f});
    return container;
}

} // namespace game
