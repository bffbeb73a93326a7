#include "game/systems/CreateTargetLineSystem.h"

#include "game/systems/EngineAccess.h"
#include "game/systems/TargetFactory.h"
#include "platform/physics/components/Collider.h"

#include <glm/geometric.hpp>

namespace game {

void CreateTargetLineSystem::ClearLine() {
    _factory.Hide();
    _hasPoint = false;
}

void CreateTargetLineSystem::Run() {
    if (_gamePlayState.IsEmpty()) {
        // Between rounds the objects kept for a hidden line go, so that every round starts with the
        // objects the one before started with; a line still on the screen stays until it is cleared.
        _factory.ReleaseHidden();
        return;
    }
    if (_points.IsEmpty()) {
        ClearLine();
        return;
    }
    platform::physics::PhysicsSystem* physics = TryGetPhysics(_engine);
    if (!physics || !_scenes || !_configControl) return;

    for (ecs::Entity e : _arrow) {
        const platform::scene::Transform* direction = _arrow.Get<Arrow>(e).Direction.TryGet();
        if (!direction) continue;
        const glm::vec3 start = direction->GetPosition();
        const auto hit = physics->Raycast(start, -direction->GetForward(), RayLength, RayMask);
        if (!hit) continue;
        // Equal within 0.00001: the line stays as it is and nothing is built.
        if (_hasPoint && glm::length(hit->Point - point) < 0.00001f) continue;
        const std::string& sprite = _configControl->TargetSprite;
        const platform::scene::GameObject* target =
            hit->HitCollider ? &hit->HitCollider->GetGameObject() : nullptr;
        // The factory lays the kept line out anew in place of the old one.
        if (target && target->CompareTag("Tris"))
            _factory.CreateTrisTarget(*_scenes, sprite, hit->Point, start);
        else if (target && target->CompareTag("Obstacle"))
            _factory.CreateObstacleTarget(*_scenes, sprite, hit->Point, start);
        else
            _factory.CreateTarget(*_scenes, sprite, hit->Point, start);
        point = hit->Point;
        _hasPoint = true;
    }
}

} // namespace game
