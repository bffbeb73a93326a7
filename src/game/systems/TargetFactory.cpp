/*
 * Lays out a dotted aiming line from pooled scene objects. The three Create methods differ only in
 * the bounce they pass to Build, which works out the angle and the number of dots, gets a valid
 * container from GetContainer, and fills it through PlaceDot. The container, the dot list and the
 * used count are shared state: the first _used entries of _dots form the current line, and the
 * rest are inactive spares. GetContainer has to run before any dot is touched, since it is what
 * guarantees that every listed dot still exists.
 */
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

using platform::scene::GameObject;

// An object waiting for destruction can still be reached through a reference, so it is treated as
// already gone.
bool IsUsable(const GameObject* object) {
    return object && !object->IsDestroyPending();
}

} // namespace

GameObject& TargetFactory::CreateTarget(platform::scene::SceneManager& scenes, const std::string& sprite,
                                        const glm::vec3& end, const glm::vec3& start) {
    return Build(scenes, sprite, end, start, Bounce::Plain);
}

GameObject& TargetFactory::CreateTrisTarget(platform::scene::SceneManager& scenes, const std::string& sprite,
                                            const glm::vec3& end, const glm::vec3& start) {
    return Build(scenes, sprite, end, start, Bounce::None);
}

GameObject& TargetFactory::CreateObstacleTarget(platform::scene::SceneManager& scenes,
                                                const std::string& sprite, const glm::vec3& end,
                                                const glm::vec3& start) {
    return Build(scenes, sprite, end, start, Bounce::Obstacle);
}

void TargetFactory::Hide() {
    if (GameObject* line = TryGetLine()) line->SetActive(false);
}

void TargetFactory::ReleaseHidden() {
    GameObject* container = _container.TryGet();
    if (!container || container->IsActiveSelf()) return;
    if (!container->IsDestroyPending()) container->Destroy();
    // Dropping the references and the dots together makes the next GetContainer start from
    // nothing.
    _container.Reset();
    _dots.clear();
    _used = 0;
}

GameObject* TargetFactory::TryGetLine() const {
    GameObject* container = _container.TryGet();
    return IsUsable(container) && container->IsActiveSelf() ? container : nullptr;
}

GameObject& TargetFactory::GetContainer(platform::scene::SceneManager& scenes) {
    GameObject* container = _container.TryGet();
    // The line belongs to the scene that is active now; one left in another scene, or missing a dot
    // that something else destroyed, is given up whole.
    bool whole = IsUsable(container) && &container->GetScene() == &scenes.GetActiveScene();
    for (const auto& dot : _dots) {
        const GameObject* d = dot.TryGet();
        // A dot moved to another parent also breaks the line, because it would no longer follow
        // the container.
        whole = whole && IsUsable(d) && d->GetTransform().TryGetParent() == &container->GetTransform();
    }
    if (whole) return *container;
    if (IsUsable(container)) container->Destroy();
    _dots.clear();
    _used = 0;
    container = &scenes.GetActiveScene().CreateObject("targetContainer");
    _container = container;
    return *container;
}

void TargetFactory::PlaceDot(const std::string& sprite, const glm::vec3& position) {
    using platform::render::components::SpriteRenderer;
    GameObject& container = *_container.TryGet();
    // A new dot is made only when every existing one is in use, so the list grows to the longest
    // line and then stays.
    if (_used == _dots.size()) {
        GameObject& made = container.GetScene().CreateObject("target");
        made.GetTransform().SetParent(&container.GetTransform(), true);
        made.AddComponent<SpriteRenderer>();
        _dots.emplace_back(&made);
    }
    // No null check is needed: GetContainer has verified the older dots, and a new one was added
    // just above.
    GameObject& dot = *_dots[_used++].TryGet();
    if (!dot.IsActiveSelf()) dot.SetActive(true);
    platform::scene::Transform& t = dot.GetTransform();
    t.SetPosition(position);
    dot.GetComponent<SpriteRenderer>().Sprite = sprite;
    t.SetEulerAngles({90.0f, 90.0f, 0.0f});
    t.SetLocalScale(glm::vec3(0.5f));
}

GameObject& TargetFactory::Build(platform::scene::SceneManager& scenes, const std::string& sprite,
                                 const glm::vec3& end, const glm::vec3& start, Bounce bounce) {
    // Only the start's z counts: the line always starts on the world line x = 0.
    const glm::vec3 v{end.x, end.y, end.z - start.z};
    const float length = glm::length(v);
    const int n = static_cast<int>(length);
    // A zero length would divide by zero, so the angle becomes 0 instead. The clamp keeps rounding
    // errors out of the range where acos gives NaN.
    const float cosine = length > 0.0f ? std::clamp(v.x / length, -1.0f, 1.0f) : 1.0f;
    const float a = std::acos(cosine) * RadToDeg;
    // Line dots stand at whole distances 1 to n - 1, short of the hit point. For an end at (3, 0,
    // 4) and a start z of 0, the length is 5 and the angle about 53 degrees, giving 4 line dots,
    // plus 2 if there is a bounce. This count must match the number of PlaceDot calls below.
    const std::size_t needed =
        static_cast<std::size_t>(std::max(0, n - 1)) + (bounce == Bounce::None ? 0u : 2u);

    GameObject& container = GetContainer(scenes);
    // Dots this line does not need go first, so that showing the container wakes only the others.
    for (std::size_t i = needed; i < _dots.size(); ++i)
        if (GameObject* dot = _dots[i].TryGet(); dot->IsActiveSelf()) dot->SetActive(false);
    platform::scene::Transform& root = container.GetTransform();
    // The dots are placed in world space while the container stands at the origin, as when it is new.
    root.SetPosition(glm::vec3(0.0f));
    if (!container.IsActiveSelf()) container.SetActive(true);
    _used = 0;
    for (int k = 1; k < n; ++k) {
        const float kf = static_cast<float>(k);
        PlaceDot(sprite, {kf * std::cos(a * DegToRad), 0.1f, start.z + 2.0f + kf * std::sin(a * DegToRad)});
    }
    if (bounce != Bounce::None) {
        // A shot to the side bounces back across; one straight ahead comes back toward the player.
        const float m = (a > 100.0f || a < 80.0f) ? 180.0f : 0.0f;
        // With a = 53 degrees, a plain bounce heads to 127 degrees, reversing x while still going
        // forward. An obstacle bounce heads to -53 degrees, keeping x and reversing z. Between 80
        // and 100 degrees both give -a.
        const float b = bounce == Bounce::Plain ? m - a : -a;
        for (int j = 1; j <= 2; ++j) {
            const float jf = static_cast<float>(j);
            PlaceDot(sprite,
                     {end.x + jf * std::cos(b * DegToRad), 0.1f, end.z + 2.0f + jf * std::sin(b * DegToRad)});
        }
    }
    // Moving the parent carries all dots with it: the -2 in z cancels the +2 used when placing
    // them, and the height ends at 0.6. It must come after the last dot is placed.
    root.SetPosition({0.0f, 0.5f, -2.0f});
    return container;
}

} // namespace game
